// The coin badge choice table and the button colours.
#include "shell/theme.h"
#include "ui/btn_kind.h"
#include "ui/coin_style.h"
#include "ui/ui_kit.h"

#include <gtest/gtest.h>

namespace tirvex {
namespace {

// Upper and lower case map alike, and codes that begin with a known name take that entry, as
// "USDT-TRC20" and "trx20" do. "gram" shares the ton entry. Other codes get the 0xFF5B6B8C colour
// with their first character as the mark, or "?" when empty. The emoji row checks that this first
// character is the whole code point, two UTF-16 units, not half of it.
TEST(CoinIcon, ChoiceByTheLowerCasedBeginningOfTheCode) {
    struct Case {
        QString code;
        quint32 color;
        QString glyph;
        QString mark;
    };
    // Each colour is AARRGGBB as QColor::fromRgba reads it, so the leading FF makes every badge
    // fully opaque.
    const Case cases[] = {
        {"usdt", 0xFF26A17B, "usdt", ""},
        {"USDT-TRC20", 0xFF26A17B, "usdt", ""},
        {"TRX", 0xFFEB0029, "trx", ""},
        {"trx20", 0xFFEB0029, "trx", ""},
        {"ton", 0xFF0098EA, "ton", ""},
        {"gram", 0xFF0098EA, "ton", ""},
        {"btc", 0xFFF7931A, "", QString::fromUtf8("\u20BF")},
        {"ETH", 0xFF627EEA, "", QString::fromUtf8("\u039E")},
        {"ltc", 0xFF345D9D, "", QString::fromUtf8("\u0141")},
        {"bnb", 0xFFF3BA2F, "", "B"},
        {"doge", 0xFFC2A633, "", QString::fromUtf8("\u00D0")},
        {"xmr", 0xFF5B6B8C, "", "X"},
        {"", 0xFF5B6B8C, "", "?"},
        {"us", 0xFF5B6B8C, "", "U"}, // too short for usdt: the first letter
        {QString::fromUtf8("\U0001F600coin"), 0xFF5B6B8C, "", QString::fromUtf8("\U0001F600")},
    };
    for (const Case& c : cases) {
        const CoinStyle s = coinStyleFor(c.code);
        // One loop covers every row, so each expectation streams the code to name the row that
        // failed.
        EXPECT_EQ(s.color, QColor::fromRgba(c.color)) << c.code.toStdString();
        EXPECT_EQ(s.glyph, c.glyph) << c.code.toStdString();
        // Where a glyph is expected the mark must come back empty; only glyph-less rows compare
        // the mark column.
        EXPECT_EQ(s.mark, c.glyph.isEmpty() ? c.mark : QString()) << c.code.toStdString();
    }
}

// Fills and outline are checked against the palette nc() returns, so they follow the theme; the
// Danger and Success text colours are fixed literals.
TEST(AppButton, KindColours) {
    const TirvexColors& c = nc();
    struct Case {
        BtnKind kind;
        QColor fill, text;
        bool outlined;
    };
    const Case cases[] = {
        {BtnKind::Primary, c.accent, c.onAccent, false},
        {BtnKind::Secondary, c.field, c.text, true},
        {BtnKind::Danger, c.danger, QColor(Qt::white), false},
        {BtnKind::Success, c.success, QColor::fromRgba(0xFF02210F), false},
    };
    for (const Case& k : cases) {
        const BtnColors b = btnColors(k.kind, c);
        EXPECT_EQ(b.fill, k.fill) << int(k.kind);
        EXPECT_EQ(b.text, k.text) << int(k.kind);
        // Outlined is judged by alpha alone: the filled kinds must give an outline with alpha 0,
        // and any non-zero alpha counts as drawn.
        EXPECT_EQ(b.outline.alpha() > 0, k.outlined) << int(k.kind);
    }
    EXPECT_EQ(btnColors(BtnKind::Secondary, c).outline, c.border);
}

// Base 0x80204060 has alpha 0x80, red 0x20 and blue 0x60. At 0.5 each channel is expected halfway
// to 1.0: red (32/255 + 1)/2 ≈ 0.563 and blue (96/255 + 1)/2 ≈ 0.688, while alpha stays 0x80.
TEST(UiKit, LightenMovesTowardsWhiteAndKeepsAlpha) {
    const QColor base = QColor::fromRgba(0x80204060);
    const QColor l = lighten(base, 0.5);
    EXPECT_NEAR(l.redF(), (0x20 / 255.0 + 1) / 2, 0.01);
    EXPECT_NEAR(l.blueF(), (0x60 / 255.0 + 1) / 2, 0.01);
    EXPECT_EQ(l.alpha(), 0x80);
    // 255 × 0.3 is 76.5, so the expected alpha is whatever qRound makes of that.
    EXPECT_EQ(withOpacity(QColor(Qt::red), 0.3).alpha(), qRound(255 * 0.3));
}

} // namespace
} // namespace tirvex
