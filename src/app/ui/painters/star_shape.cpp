// Drawing the star from its ten corners.
#include "ui/painters/star_shape.h"

#include <QPainter>
#include <QPolygonF>
#include <cmath>
#include <numbers>

namespace tirvex {

void StarShape::paint(QPainter* p) {
    countPaint();
    const double s = std::min(width(), height());
    // The stroke is 8% of the shorter side but never under 1; a 50-pixel item gets a 4-pixel
    // stroke.
    const double stroke = std::max(1.0, s * 0.08);
    // The centre sits 4% of the size below the middle.
    const QPointF c(width() / 2, height() / 2 + s * 0.04);
    // The outer radius leaves a full stroke of margin. For s=50 the outer radius is 21 and the
    // inner is 9.45.
    const double outer = s / 2 - stroke, inner = outer * 0.45;
    QPolygonF star;
    for (int i = 0; i < 10; ++i) {
        const double r = i % 2 == 0 ? outer : inner;
        // Even indices are outer points, starting straight up at −π/2, with each corner 36°
        // clockwise from the last.
        const double a = -std::numbers::pi / 2 + i * std::numbers::pi / 5;
        star << QPointF(c.x() + r * std::cos(a), c.y() + r * std::sin(a));
    }
    p->setRenderHint(QPainter::Antialiasing);
    p->setPen(QPen(_color, stroke, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p->setBrush(_filled ? QBrush(_color) : QBrush(Qt::NoBrush));
    p->drawPolygon(star);
}

} // namespace tirvex
