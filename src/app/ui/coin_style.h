// The coin badge chosen for a currency code: colour, and a drawn glyph or a text mark.
#pragma once

#include <QColor>
#include <QString>

namespace tirvex {

struct CoinStyle {
    QColor color;
    QString glyph; // "usdt", "trx" or "ton" when the mark is drawn; empty otherwise
    QString mark;  // the text mark when no glyph is drawn
};

// First match on the lower-cased code's beginning wins; unknown codes get a grey coin with their
// first character upper-cased ("?" for an empty code).
CoinStyle coinStyleFor(const QString& code);

} // namespace tirvex
