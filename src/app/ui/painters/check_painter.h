// CheckPainter: the check mark of the success mark, drawn up to a fraction of its length.
#pragma once

#include "ui/painters/painter_item.h"

#include <QColor>
#include <QtQml/qqmlregistration.h>

namespace tirvex {

class CheckPainter : public PainterItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(double progress READ progress WRITE setProgress NOTIFY progressChanged)
    Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY colorChanged)

public:
    explicit CheckPainter(QQuickItem* parent = nullptr) : PainterItem(parent) {}
    double progress() const { return _progress; }
    void setProgress(double v) { setInput(_progress, v, &CheckPainter::progressChanged); }
    QColor color() const { return _color; }
    void setColor(const QColor& c) { setInput(_color, c, &CheckPainter::colorChanged); }

    void paint(QPainter* painter) override;

signals:
    void progressChanged();
    void colorChanged();

private:
    double _progress = 1.0;
    QColor _color = Qt::white;
};

} // namespace tirvex
