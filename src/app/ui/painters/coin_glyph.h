// CoinGlyph: the white line marks of the USDT, TRX and TON coins.
#pragma once

#include "ui/painters/painter_item.h"

#include <QString>
#include <QtQml/qqmlregistration.h>

namespace tirvex {

class CoinGlyph : public PainterItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString glyph READ glyph WRITE setGlyph NOTIFY glyphChanged)

public:
    explicit CoinGlyph(QQuickItem* parent = nullptr) : PainterItem(parent) {}
    QString glyph() const { return _glyph; }
    void setGlyph(const QString& g) { setInput(_glyph, g, &CoinGlyph::glyphChanged); }

    void paint(QPainter* painter) override;

signals:
    void glyphChanged();

private:
    QString _glyph;
};

} // namespace tirvex
