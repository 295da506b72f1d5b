// Drawing the ring.
#include "ui/painters/ring_painter.h"

#include <QPainter>
#include <QPen>

namespace tirvex {

void RingPainter::paint(QPainter* p) {
    countPaint();
    if (_fraction <= 0 || _stroke <= 0)
        return;
    const double inset = _stroke / 2;
    const QRectF box = QRectF(0, 0, width(), height()).adjusted(inset, inset, -inset, -inset);
    QColor c = _color;
    const bool full = _fraction >= 1.0;
    if (full)
        c.setAlphaF(c.alphaF() * 0.45f);
    QPen pen(c, _stroke, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    p->setRenderHint(QPainter::Antialiasing);
    p->setPen(pen);
    p->setBrush(Qt::NoBrush);
    if (full) {
        p->drawEllipse(box);
        return;
    }
    // Qt counts angles counter-clockwise from three o'clock in sixteenths of a degree.
    p->drawArc(box, 90 * 16, -qRound(_fraction * 360.0 * 16));
}

} // namespace tirvex
