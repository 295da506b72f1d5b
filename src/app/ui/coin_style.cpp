// The coin choice table.
#include "ui/coin_style.h"

#include <array>

namespace tirvex {

namespace {

// A prefix with either a glyph name for a drawn mark or a text mark. In each row exactly one of
// the two is non-empty.
struct CoinRow {
    const char* prefix;
    quint32 argb;
    const char* glyph;
    const char* mark; // UTF-8
};

// Order matters because the first prefix match wins; "gram" reuses the ton colour and glyph.
constexpr std::array kCoins{
    CoinRow{"usdt", 0xFF26A17B, "usdt", ""},
    CoinRow{"trx", 0xFFEB0029, "trx", ""},
    CoinRow{"ton", 0xFF0098EA, "ton", ""},
    CoinRow{"gram", 0xFF0098EA, "ton", ""},
    CoinRow{"btc", 0xFFF7931A, "", "\u20BF"},
    CoinRow{"eth", 0xFF627EEA, "", "\u039E"},
    CoinRow{"ltc", 0xFF345D9D, "", "\u0141"},
    CoinRow{"bnb", 0xFFF3BA2F, "", "B"},
    CoinRow{"doge", 0xFFC2A633, "", "\u00D0"},
};

} // namespace

CoinStyle coinStyleFor(const QString& code) {
    // Matching ignores case, so "USDT-TRC20" starts with "usdt" and gets the first row.
    const QString lower = code.toLower();
    for (const CoinRow& row : kCoins) {
        if (lower.startsWith(QLatin1String(row.prefix)))
            return {QColor::fromRgba(row.argb), QString::fromLatin1(row.glyph), QString::fromUtf8(row.mark)};
    }
    // The first character (a whole code point, so a surrogate pair stays intact), upper-cased.
    QString mark = QStringLiteral("?");
    if (!code.isEmpty()) {
        // Takes two UTF-16 units when the code starts with a surrogate pair. A lone high surrogate
        // at the end is taken alone.
        const qsizetype n = code.at(0).isHighSurrogate() && code.size() > 1 ? 2 : 1;
        mark = code.left(n).toUpper();
    }
    // For example "xyz" gives mark "X" with the grey colour and no glyph.
    return {QColor::fromRgba(0xFF5B6B8C), QString(), mark};
}

} // namespace tirvex
