// SoftShadow: a blurred copy of a rounded box or a circle in one colour, drawn under a piece.
// Place it over the piece's box grown by `blur` on every side; the shape sits inset by `blur`.
#pragma once

#include "ui/painters/painter_item.h"

#include <QColor>
#include <QtQml/qqmlregistration.h>

namespace tirvex {

class SoftShadow : public PainterItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY colorChanged)
    Q_PROPERTY(double blur READ blur WRITE setBlur NOTIFY blurChanged)
    Q_PROPERTY(double radius READ radius WRITE setRadius NOTIFY radiusChanged)
    Q_PROPERTY(bool circle READ circle WRITE setCircle NOTIFY circleChanged)

public:
    explicit SoftShadow(QQuickItem* parent = nullptr) : PainterItem(parent) {}
    QColor color() const { return _color; }
    void setColor(const QColor& c) { setInput(_color, c, &SoftShadow::colorChanged); }
    double blur() const { return _blur; }
    void setBlur(double b) { setInput(_blur, b, &SoftShadow::blurChanged); }
    double radius() const { return _radius; }
    void setRadius(double r) { setInput(_radius, r, &SoftShadow::radiusChanged); }
    bool circle() const { return _circle; }
    void setCircle(bool c) { setInput(_circle, c, &SoftShadow::circleChanged); }

    void paint(QPainter* painter) override;

signals:
    void colorChanged();
    void blurChanged();
    void radiusChanged();
    void circleChanged();

private:
    QColor _color = QColor(0, 0, 0, 90);
    double _blur = 16;
    double _radius = 0;
    bool _circle = false;
};

} // namespace tirvex
