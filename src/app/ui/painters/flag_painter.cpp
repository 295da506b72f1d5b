// Drawing the two flags inside a rounded clip.
#include "ui/painters/flag_painter.h"

#include <QPainter>
#include <QPainterPath>

namespace tirvex {

namespace {

void paintBritish(QPainter* p, double w, double h) {
    p->fillRect(QRectF(0, 0, w, h), QColor::fromRgba(0xFF012169));
    const QColor red = QColor::fromRgba(0xFFC8102E);
    // Full-size diagonals from corner to corner; the flat caps are cut off by the item's clip.
    auto diagonals = [&](const QColor& c, double width) {
        p->setPen(QPen(c, width, Qt::SolidLine, Qt::FlatCap));
        p->drawLine(QPointF(0, 0), QPointF(w, h));
        p->drawLine(QPointF(0, h), QPointF(w, 0));
    };
    // A wide white line first, then a narrow red one on top, leaving white borders on each side.
    diagonals(Qt::white, 0.20 * h);
    diagonals(red, 0.075 * h);
    // The pen is cleared so the rectangles below are filled without outlines.
    p->setPen(Qt::NoPen);
    auto cross = [&](const QColor& c, double width) {
        p->setBrush(c);
        p->drawRect(QRectF(0, (h - width) / 2, w, width));
        p->drawRect(QRectF((w - width) / 2, 0, width, h));
    };
    // The white cross (30% of the height) and then the red one (18%) are drawn over the diagonals.
    cross(Qt::white, 0.30 * h);
    cross(red, 0.18 * h);
}

void paintBands(QPainter* p, double w, double h) {
    // Three equal bands. The last uses h-2*band, so the bands fill the whole height.
    const double band = h / 3;
    p->fillRect(QRectF(0, 0, w, band), QColor::fromRgba(0xFF239F40));
    p->fillRect(QRectF(0, band, w, band), Qt::white);
    p->fillRect(QRectF(0, 2 * band, w, h - 2 * band), QColor::fromRgba(0xFFDA0000));
    // For h=30 the band is 10, the ring radius is 2.8 and the pen is 1.2.
    const double r = 0.28 * band;
    p->setPen(QPen(QColor::fromRgba(0xFFDA0000), 0.04 * h));
    p->setBrush(Qt::NoBrush);
    p->drawEllipse(QPointF(w / 2, h / 2), r, r);
}

} // namespace

void FlagPainter::paint(QPainter* p) {
    countPaint();
    const double w = width(), h = height();
    // An item with no area is skipped before any state is set.
    if (w <= 0 || h <= 0)
        return;
    p->setRenderHint(QPainter::Antialiasing);
    QPainterPath clip;
    // The rounded clip trims both flags, including lines that run past the corners.
    clip.addRoundedRect(QRectF(0, 0, w, h), _radius, _radius);
    p->setClipPath(clip);
    // Only the code "en" selects the first flag; any other code, including an empty one, gets the
    // bands.
    if (_code == QLatin1String("en"))
        paintBritish(p, w, h);
    else
        paintBands(p, w, h);
}

} // namespace tirvex
