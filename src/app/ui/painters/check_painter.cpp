// Drawing the check mark progressively along its two strokes.
#include "ui/painters/check_painter.h"

#include <QLineF>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>

namespace tirvex {

void CheckPainter::paint(QPainter* p) {
    countPaint();
    // Values outside 0 to 1 are clamped; at 0 nothing is drawn.
    const double t = std::clamp(_progress, 0.0, 1.0);
    if (t <= 0)
        return;
    const double w = width(), h = height();
    // The stroke runs from a down to b, then up to c, with all points given as fractions of the
    // item size.
    const QPointF a(0.28 * w, 0.52 * h), b(0.44 * w, 0.67 * h), c(0.73 * w, 0.37 * h);
    const double first = QLineF(a, b).length(), second = QLineF(b, c).length();
    // This is the drawn length along both strokes. For a 100×100 item the strokes are about 21.9
    // and 41.7 long, so t=0.5 gives 31.8, finishing the first stroke and covering about 24% of the
    // second.
    double left = t * (first + second);
    QPainterPath path(a);
    if (left <= first) {
        path.lineTo(QLineF(a, b).pointAt(left / first));
    } else {
        path.lineTo(b);
        left -= first;
        // The min keeps pointAt within the segment if rounding pushes the ratio past 1.
        path.lineTo(QLineF(b, c).pointAt(std::min(1.0, left / second)));
    }
    p->setRenderHint(QPainter::Antialiasing);
    p->setPen(QPen(_color, 0.09 * w, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p->setBrush(Qt::NoBrush);
    p->drawPath(path);
}

} // namespace tirvex
