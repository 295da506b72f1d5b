// RingPainter: an arc from the top, clockwise over a fraction of a turn; a whole ring is drawn
// at 45 % of the colour's opacity.
#pragma once

#include "ui/painters/painter_item.h"

#include <QColor>
#include <QtQml/qqmlregistration.h>

namespace tirvex {

class RingPainter : public PainterItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY colorChanged)
    Q_PROPERTY(double fraction READ fraction WRITE setFraction NOTIFY fractionChanged)
    Q_PROPERTY(double strokeWidth READ strokeWidth WRITE setStrokeWidth NOTIFY strokeWidthChanged)

public:
    explicit RingPainter(QQuickItem* parent = nullptr) : PainterItem(parent) {}
    QColor color() const { return _color; }
    void setColor(const QColor& c) { setInput(_color, c, &RingPainter::colorChanged); }
    double fraction() const { return _fraction; }
    void setFraction(double f) { setInput(_fraction, f, &RingPainter::fractionChanged); }
    double strokeWidth() const { return _stroke; }
    void setStrokeWidth(double w) { setInput(_stroke, w, &RingPainter::strokeWidthChanged); }

    void paint(QPainter* painter) override;

signals:
    void colorChanged();
    void fractionChanged();
    void strokeWidthChanged();

private:
    QColor _color = Qt::white;
    double _fraction = 1.0;
    double _stroke = 4.0;
};

} // namespace tirvex
