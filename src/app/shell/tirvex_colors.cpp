// The two fixed palettes; the app always runs on the dark one.
#include "shell/tirvex_colors.h"

namespace tirvex {

namespace {
// The value is a QRgb with alpha in the top byte, so entries that start with 0xFF are opaque.
QColor argb(quint32 v) { return QColor::fromRgba(v); }
} // namespace

// Each entry takes its first value for Dark and its second for any other brightness.
TirvexColors TirvexColors::forBrightness(Brightness b) {
    TirvexColors c;
    const bool d = b == Brightness::Dark;
    c.bg = argb(d ? 0xFF040A1C : 0xFFF1F5FD);
    c.surface = argb(d ? 0xFF0A1530 : 0xFFFFFFFF);
    c.field = argb(d ? 0xFF0E1B3C : 0xFFF7F9FD);
    c.raised = argb(d ? 0xFF132348 : 0xFFEEF3FA);
    c.border = argb(d ? 0xFF1C2E58 : 0xFFDDE4EF);
    c.text = argb(d ? 0xFFE8EDF9 : 0xFF16202F);
    c.textMuted = argb(d ? 0xFF93A6CC : 0xFF566076);
    c.textFaint = argb(d ? 0xFF5E71A0 : 0xFF8892A8);
    c.accent = argb(d ? 0xFF3AA0FF : 0xFF1D6FE8);
    c.accentDeep = argb(d ? 0xFF1E6BFF : 0xFF1558C9);
    // This is the only entry whose alpha byte is below 0xFF, so it draws as a translucent tint
    // over whatever lies beneath.
    c.accentSoft = argb(d ? 0x1F3AA0FF : 0x1F1D6FE8);
    c.onAccent = argb(d ? 0xFF02112E : 0xFFFFFFFF);
    c.danger = argb(d ? 0xFFF0506E : 0xFFE11D48);
    c.warning = argb(d ? 0xFFF5B942 : 0xFFC2740A);
    c.success = argb(d ? 0xFF34D399 : 0xFF059669);
    c.info = argb(d ? 0xFF1E6BFF : 0xFF2563EB);
    return c;
}

} // namespace tirvex
