// Filling the box with its gradient.
#include "ui/painters/gradient_box.h"

#include <QLinearGradient>
#include <QPainter>
#include <QRadialGradient>

namespace tirvex {

// This runs whenever `update()` was scheduled, which for this class happens only after one of its
// inputs actually changed.
void GradientBox::paint(QPainter* p) {
    // This is counted before the early return, so `paintCount` also rises for a zero-sized box or
    // an empty colour list.
    countPaint();
    const QRectF box(0, 0, width(), height());
    if (box.isEmpty() || _colors.isEmpty())
        return;
    QGradientStops stops;
    const int n = int(_colors.size());
    // The stops are evenly spaced in list order; three colours land at 0, 0.5 and 1.
    for (int i = 0; i < n; ++i)
        stops.append({n == 1 ? 0.0 : double(i) / (n - 1), _colors.at(i).value<QColor>()});
    // A lone colour gets a second stop at 1.0 in the same colour, which gives a flat fill.
    if (n == 1)
        stops.append({1.0, stops.first().second});

    QBrush brush;
    if (_direction == QLatin1String("radial")) {
        // The radius is half the shorter side; a 100×60 box gives 30, so the gradient ends at the
        // nearer edges.
        QRadialGradient g(box.center(), std::min(box.width(), box.height()) / 2);
        g.setStops(stops);
        brush = QBrush(g);
    } else {
        // Any direction other than exactly "radial" or "vertical", including a misspelt one, runs
        // the gradient from top-left to bottom-right.
        QLinearGradient g(box.topLeft(), _direction == QLatin1String("vertical") ? box.bottomLeft() : box.bottomRight());
        g.setStops(stops);
        brush = QBrush(g);
    }
    p->setRenderHint(QPainter::Antialiasing);
    const bool outlined = _borderWidth > 0 && _borderColor.alpha() > 0;
    // The pen is centred on the outline, so the shape is inset by half the border width to keep
    // the stroke inside the item; a width of 2 moves each edge in by 1.
    const QRectF shape = outlined ? box.adjusted(_borderWidth / 2, _borderWidth / 2, -_borderWidth / 2, -_borderWidth / 2) : box;
    p->setPen(outlined ? QPen(_borderColor, _borderWidth) : QPen(Qt::NoPen));
    p->setBrush(brush);
    if (_circle)
        p->drawEllipse(shape);
    else
        p->drawRoundedRect(shape, _radius, _radius);
}

} // namespace tirvex
