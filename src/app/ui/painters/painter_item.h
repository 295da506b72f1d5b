// PainterItem: base of the custom-painted pieces; a property change repaints only when the value
// really changed.
#pragma once

#include <QQuickPaintedItem>

namespace tirvex {

class PainterItem : public QQuickPaintedItem {
    Q_OBJECT
public:
    explicit PainterItem(QQuickItem* parent = nullptr) : QQuickPaintedItem(parent) { setAntialiasing(true); }

    // Number of paint() calls so far (lets tests see that unchanged inputs cause no repaint).
    int paintCount() const { return _paints; }

protected:
    template <typename T, typename D>
    void setInput(T& field, const T& value, void (D::*changed)()) {
        if (field == value)
            return;
        field = value;
        emit(static_cast<D*>(this)->*changed)();
        update();
    }
    void countPaint() { ++_paints; }

private:
    int _paints = 0;
};

} // namespace tirvex
