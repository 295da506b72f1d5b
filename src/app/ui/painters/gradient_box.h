// GradientBox: a rounded box or a circle filled with a linear (vertical or diagonal) or radial
// gradient through the given colours, with an optional outline.
#pragma once

#include "ui/painters/painter_item.h"

#include <QColor>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

namespace tirvex {

// A QML painted item whose six inputs are read only in `paint()`. Every setter goes through
// `setInput`, so changing any input repaints once and re-assigning an equal value does nothing.
class GradientBox : public PainterItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QVariantList colors READ colors WRITE setColors NOTIFY colorsChanged)
    // "diagonal" (top-left to bottom-right), "vertical" or "radial" (centre outwards).
    Q_PROPERTY(QString direction READ direction WRITE setDirection NOTIFY directionChanged)
    Q_PROPERTY(double radius READ radius WRITE setRadius NOTIFY radiusChanged)
    Q_PROPERTY(bool circle READ circle WRITE setCircle NOTIFY circleChanged)
    Q_PROPERTY(QColor borderColor READ borderColor WRITE setBorderColor NOTIFY borderColorChanged)
    Q_PROPERTY(double borderWidth READ borderWidth WRITE setBorderWidth NOTIFY borderWidthChanged)

public:
    explicit GradientBox(QQuickItem* parent = nullptr) : PainterItem(parent) {}
    QVariantList colors() const { return _colors; }
    void setColors(const QVariantList& c) { setInput(_colors, c, &GradientBox::colorsChanged); }
    QString direction() const { return _direction; }
    void setDirection(const QString& d) { setInput(_direction, d, &GradientBox::directionChanged); }
    double radius() const { return _radius; }
    void setRadius(double r) { setInput(_radius, r, &GradientBox::radiusChanged); }
    bool circle() const { return _circle; }
    void setCircle(bool c) { setInput(_circle, c, &GradientBox::circleChanged); }
    QColor borderColor() const { return _borderColor; }
    void setBorderColor(const QColor& c) { setInput(_borderColor, c, &GradientBox::borderColorChanged); }
    double borderWidth() const { return _borderWidth; }
    void setBorderWidth(double w) { setInput(_borderWidth, w, &GradientBox::borderWidthChanged); }

    void paint(QPainter* painter) override;

signals:
    void colorsChanged();
    void directionChanged();
    void radiusChanged();
    void circleChanged();
    void borderColorChanged();
    void borderWidthChanged();

private:
    // Each entry is converted with `value<QColor>()` at paint time. The first entry sits at the
    // gradient's start and the last at its end. An empty list paints nothing.
    QVariantList _colors;
    // This is compared by exact string; anything other than "radial" or "vertical" falls back to
    // the diagonal gradient.
    QString _direction = QStringLiteral("diagonal");
    // The corner radius of the rounded rectangle. It is ignored when `circle` is true, and 0 gives
    // square corners.
    double _radius = 0;
    // When true, `paint()` draws the ellipse that fills the box, which is a circle only when the
    // item is square.
    bool _circle = false;
    // With this transparent default and a zero width, no outline is drawn. An outline needs both a
    // positive width and a colour with non-zero alpha.
    QColor _borderColor = Qt::transparent;
    double _borderWidth = 0;
};

} // namespace tirvex
