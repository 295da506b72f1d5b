// FlagPainter: the language badge's flag; the British flag for "en", the Iranian colours otherwise.
#pragma once

#include "ui/painters/painter_item.h"

#include <QString>
#include <QtQml/qqmlregistration.h>

namespace tirvex {

// A QML-visible painted item whose only inputs are `code` and `radius`. Both setters go through
// `PainterItem::setInput`, so assigning the value already held emits no signal and schedules no
// repaint.
class FlagPainter : public PainterItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString code READ code WRITE setCode NOTIFY codeChanged)
    Q_PROPERTY(double radius READ radius WRITE setRadius NOTIFY radiusChanged)

public:
    explicit FlagPainter(QQuickItem* parent = nullptr) : PainterItem(parent) {}
    QString code() const { return _code; }
    void setCode(const QString& c) { setInput(_code, c, &FlagPainter::codeChanged); }
    double radius() const { return _radius; }
    void setRadius(double r) { setInput(_radius, r, &FlagPainter::radiusChanged); }

    void paint(QPainter* painter) override;

signals:
    void codeChanged();
    void radiusChanged();

private:
    QString _code;
    // Used until QML assigns a radius of its own.
    double _radius = 4;
};

} // namespace tirvex
