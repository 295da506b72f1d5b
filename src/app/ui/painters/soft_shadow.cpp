// The shadow: the shape's coverage blurred with three box passes (close to a Gaussian), tinted.
#include "ui/painters/soft_shadow.h"

#include <QImage>
#include <QPainter>
#include <QQuickWindow>
#include <algorithm>
#include <cmath>
#include <vector>

namespace tirvex {

namespace {

// One horizontal or vertical running-average pass of radius r over a w*h plane.
void boxPass(std::vector<float>& src, std::vector<float>& dst, int w, int h, int r, bool horizontal) {
    const int n = horizontal ? w : h, lines = horizontal ? h : w;
    const float scale = 1.0f / float(2 * r + 1);
    for (int line = 0; line < lines; ++line) {
        auto idx = [&](int i) { return horizontal ? line * w + i : i * w + line; };
        float acc = 0;
        for (int i = -r; i <= r; ++i)
            acc += src[idx(std::clamp(i, 0, n - 1))];
        for (int i = 0; i < n; ++i) {
            dst[idx(i)] = acc * scale;
            acc += src[idx(std::min(i + r + 1, n - 1))] - src[idx(std::max(i - r, 0))];
        }
    }
}

} // namespace

void SoftShadow::paint(QPainter* p) {
    countPaint();
    const qreal dpr = window() ? window()->effectiveDevicePixelRatio() : 1.0;
    const int w = int(std::ceil(width() * dpr)), h = int(std::ceil(height() * dpr));
    if (w <= 0 || h <= 0 || _color.alpha() == 0)
        return;
    QImage mask(w, h, QImage::Format_Alpha8);
    mask.fill(0);
    {
        QPainter m(&mask);
        m.setRenderHint(QPainter::Antialiasing);
        m.scale(dpr, dpr);
        m.setPen(Qt::NoPen);
        m.setBrush(Qt::black);
        const QRectF shape = QRectF(0, 0, width(), height()).adjusted(_blur, _blur, -_blur, -_blur);
        if (_circle)
            m.drawEllipse(shape);
        else
            m.drawRoundedRect(shape, _radius, _radius);
    }
    std::vector<float> a(size_t(w) * h), b(size_t(w) * h);
    for (int y = 0; y < h; ++y) {
        const uchar* line = mask.constScanLine(y);
        for (int x = 0; x < w; ++x)
            a[size_t(y) * w + x] = line[x] / 255.0f;
    }
    // A blur radius of B reads as a Gaussian of sigma about B/2; three box passes of this size match it.
    const int r = std::max(1, int(std::lround(_blur * dpr / 2 * 0.87)));
    for (int pass = 0; pass < 3; ++pass) {
        boxPass(a, b, w, h, r, true);
        boxPass(b, a, w, h, r, false);
    }
    QImage out(w, h, QImage::Format_ARGB32_Premultiplied);
    const float ca = _color.alphaF();
    for (int y = 0; y < h; ++y) {
        auto* line = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < w; ++x) {
            const float k = std::clamp(a[size_t(y) * w + x], 0.0f, 1.0f) * ca;
            line[x] = qRgba(int(_color.red() * k), int(_color.green() * k), int(_color.blue() * k), int(255 * k));
        }
    }
    out.setDevicePixelRatio(dpr);
    p->drawImage(QPointF(0, 0), out);
}

} // namespace tirvex
