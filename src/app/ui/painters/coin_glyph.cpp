// Drawing the coin marks in box-relative coordinates.
#include "ui/painters/coin_glyph.h"

#include <QFont>
#include <QPainter>
#include <QPainterPath>

namespace tirvex {

void CoinGlyph::paint(QPainter* p) {
    countPaint();
    const double w = width(), h = height();
    // Maps fractions of the item box to pixels, so each mark scales with the item.
    auto at = [&](double x, double y) { return QPointF(x * w, y * h); };
    p->setRenderHint(QPainter::Antialiasing);
    p->setBrush(Qt::NoBrush);
    // The line width is 6.5% of the width, with round caps and joins.
    const QPen stroke(Qt::white, 0.065 * w, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);

    // Any glyph value other than the four named here, including an empty one, draws nothing.
    if (_glyph == QLatin1String("trx")) {
        p->setPen(stroke);
        const QPointF a = at(0.26, 0.28), b = at(0.78, 0.38), c = at(0.47, 0.76), m = at(0.58, 0.48);
        // A triangle outline with lines from corners a, b and c to the inner point m.
        p->drawPolygon(QPolygonF{a, b, c});
        p->drawLine(a, m);
        p->drawLine(b, m);
        p->drawLine(m, c);
    } else if (_glyph == QLatin1String("ton")) {
        p->setPen(stroke);
        // An inverted triangle split by a vertical line from the top edge's midpoint to the apex.
        p->drawPolygon(QPolygonF{at(0.28, 0.32), at(0.72, 0.32), at(0.5, 0.74)});
        p->drawLine(at(0.5, 0.32), at(0.5, 0.74));
    } else if (_glyph == QLatin1String("btc")) {
        // The bitcoin sign, which the bundled fonts lack: a heavy B with two short bars through it.
        QFont font(QStringLiteral("Vazirmatn"));
        font.setWeight(QFont::Black);
        // The font size is about half the height and at least 1 pixel, so tiny items still get a
        // valid font.
        font.setPixelSize(qMax(1, qRound(0.52 * h)));
        p->setFont(font);
        p->setPen(Qt::white);
        const QRectF box(0, 0, w, h);
        // The text is measured so that the bars can be placed relative to the B as actually drawn.
        const QRectF text = p->boundingRect(box, Qt::AlignCenter, QStringLiteral("B"));
        p->drawText(box, Qt::AlignCenter, QStringLiteral("B"));
        p->setPen(QPen(Qt::white, 0.055 * w, Qt::SolidLine, Qt::FlatCap));
        const double top = text.top() + text.height() * 0.18, bottom = text.bottom() - text.height() * 0.16;
        // Two bars at 38% and 62% of the text width.
        for (double x : {text.left() + text.width() * 0.38, text.left() + text.width() * 0.62}) {
            // Each top bar starts 0.07h above the upper bound and ends 0.02h below it; the bottom
            // bars mirror this.
            p->drawLine(QPointF(x, top - 0.07 * h), QPointF(x, top + 0.02 * h));
            p->drawLine(QPointF(x, bottom - 0.02 * h), QPointF(x, bottom + 0.07 * h));
        }
    } else if (_glyph == QLatin1String("usdt")) {
        // The T: a rounded bar with a stem, filled.
        p->setPen(Qt::NoPen);
        p->setBrush(Qt::white);
        const double r = 0.03 * w;
        // The horizontal bar and the stem share a top edge, so together they form one T shape.
        p->drawRoundedRect(QRectF(at(0.27, 0.25), at(0.73, 0.36)), r, r);
        p->drawRoundedRect(QRectF(at(0.44, 0.25), at(0.56, 0.77)), r, r);
        // Crossed by an oval ring.
        p->setBrush(Qt::NoBrush);
        p->setPen(QPen(Qt::white, 0.05 * w));
        // A thin ring across the stem, drawn after the brush is cleared so that it stays hollow.
        p->drawEllipse(QRectF(at(0.22, 0.43), at(0.78, 0.55)));
    }
}

} // namespace tirvex
