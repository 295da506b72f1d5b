// StarShape: a five-pointed star, filled or drawn as an outline.
#pragma once

#include "ui/painters/painter_item.h"

#include <QColor>
#include <QtQml/qqmlregistration.h>

namespace tirvex {

// A painted item with two inputs, scaled to the item's shorter side. The outline stroke is always
// drawn in `color`, and `filled` only adds a brush of the same colour.
class StarShape : public PainterItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool filled READ filled WRITE setFilled NOTIFY filledChanged)
    Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY colorChanged)

public:
    explicit StarShape(QQuickItem* parent = nullptr) : PainterItem(parent) {}
    bool filled() const { return _filled; }
    // As with every input here, setting the current value causes no repaint.
    void setFilled(bool f) { setInput(_filled, f, &StarShape::filledChanged); }
    QColor color() const { return _color; }
    void setColor(const QColor& c) { setInput(_color, c, &StarShape::colorChanged); }

    void paint(QPainter* painter) override;

signals:
    void filledChanged();
    void colorChanged();

private:
    // False by default, which draws only the outline.
    bool _filled = false;
    QColor _color = Qt::white;
};

} // namespace tirvex
