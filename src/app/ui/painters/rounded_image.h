// RoundedImage: picture bytes (PNG, JPEG ...) decoded and drawn cropped to fill a rounded box.
#pragma once

#include "ui/painters/painter_item.h"

#include <QByteArray>
#include <QImage>
#include <QtQml/qqmlregistration.h>

namespace tirvex {

// A painted item that keeps the raw bytes and a decoded image side by side. The image changes only
// in `setBytes`, while `radius` uses the shared `setInput` path.
class RoundedImage : public PainterItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QByteArray bytes READ bytes WRITE setBytes NOTIFY bytesChanged)
    Q_PROPERTY(double radius READ radius WRITE setRadius NOTIFY radiusChanged)
    Q_PROPERTY(bool valid READ valid NOTIFY bytesChanged)

public:
    explicit RoundedImage(QQuickItem* parent = nullptr) : PainterItem(parent) {}
    QByteArray bytes() const { return _bytes; }
    // This does not use `setInput`, because the bytes must also be decoded into `_image`. Decoding
    // happens once per distinct byte array, not on every paint.
    void setBytes(const QByteArray& b);
    double radius() const { return _radius; }
    void setRadius(double r) { setInput(_radius, r, &RoundedImage::radiusChanged); }
    // True when the last bytes decoded to an image. It can change only inside `setBytes`, which is
    // why the `valid` property uses `bytesChanged` as its notifier.
    bool valid() const { return !_image.isNull(); }

    void paint(QPainter* painter) override;

signals:
    void bytesChanged();
    void radiusChanged();

private:
    QByteArray _bytes;
    QImage _image;
    // The corner radius of the rounded clip path.
    double _radius = 10;
};

} // namespace tirvex
