// Decoding once per change of the bytes; drawing cropped to cover the box.
#include "ui/painters/rounded_image.h"

#include <QPainter>
#include <QPainterPath>

namespace tirvex {

void RoundedImage::setBytes(const QByteArray& b) {
    if (b == _bytes)
        return;
    _bytes = b;
    _image = QImage::fromData(_bytes);
    emit bytesChanged();
    update();
}

void RoundedImage::paint(QPainter* p) {
    countPaint();
    const QRectF box(0, 0, width(), height());
    if (box.isEmpty() || _image.isNull())
        return;
    p->setRenderHint(QPainter::Antialiasing);
    p->setRenderHint(QPainter::SmoothPixmapTransform);
    QPainterPath clip;
    clip.addRoundedRect(box, _radius, _radius);
    p->setClipPath(clip);
    // Cover: scale so the shorter side fills the box, then centre.
    const QSizeF img = _image.size();
    const double scale = std::max(box.width() / img.width(), box.height() / img.height());
    const QSizeF drawn = img * scale;
    p->drawImage(QRectF(QPointF((box.width() - drawn.width()) / 2, (box.height() - drawn.height()) / 2), drawn), _image);
}

} // namespace tirvex
