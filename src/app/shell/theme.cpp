// buildTheme, the text scale rule and the Theme singleton.
#include "shell/theme.h"

#include <QQmlEngine>
#include <algorithm>

namespace tirvex {

// Maps the colours onto the roles that stock controls read. The shadow is a fixed translucent
// black, not a palette entry.
QPalette ThemeData::palette() const {
    const TirvexColors& c = colors;
    QPalette p;
    p.setColor(QPalette::Window, c.bg);
    p.setColor(QPalette::WindowText, c.text);
    p.setColor(QPalette::Base, c.field);
    p.setColor(QPalette::AlternateBase, c.surface);
    p.setColor(QPalette::Text, c.text);
    p.setColor(QPalette::PlaceholderText, c.textFaint);
    p.setColor(QPalette::Button, c.accent);
    p.setColor(QPalette::ButtonText, c.onAccent);
    p.setColor(QPalette::BrightText, c.text);
    p.setColor(QPalette::Highlight, c.accent);
    p.setColor(QPalette::HighlightedText, c.onAccent);
    p.setColor(QPalette::ToolTipBase, c.raised);
    p.setColor(QPalette::ToolTipText, c.text);
    p.setColor(QPalette::Link, c.accent);
    p.setColor(QPalette::Mid, c.border);
    p.setColor(QPalette::Dark, c.border);
    p.setColor(QPalette::Light, c.raised);
    p.setColor(QPalette::Midlight, c.raised);
    p.setColor(QPalette::Shadow, QColor(0, 0, 0, 140));
    // setColor without a group writes every group, so these Disabled overrides must come after the
    // general calls or those calls would overwrite them.
    p.setColor(QPalette::Disabled, QPalette::Text, c.textFaint);
    p.setColor(QPalette::Disabled, QPalette::WindowText, c.textFaint);
    p.setColor(QPalette::Disabled, QPalette::ButtonText, c.textMuted);
    return p;
}

ThemeData buildTheme(Brightness brightness) {
    ThemeData t;
    t.brightness = brightness;
    t.colors = TirvexColors::forBrightness(brightness);
    t.fontFamily = QString::fromLatin1(kFontFamily);
    return t;
}

// A system scale of 1.0 gives 0.81, the member's starting value; 1.25 gives 1.0125, which is
// clamped to 0.97; 0.5 gives 0.405, which is raised to 0.75.
double textScaleFor(double systemScale) { return std::clamp(systemScale * 0.81, 0.75, 0.97); }

// The theme always starts dark, and nothing here changes the brightness afterwards.
Theme::Theme() : _data(buildTheme(Brightness::Dark)) {}

Theme& Theme::instance() {
    // The instance is created on first use and never deleted, so the pointer handed to QML stays
    // valid until exit.
    static Theme* self = new Theme;
    return *self;
}

Theme* Theme::create(QQmlEngine*, QJSEngine*) {
    // CppOwnership stops the QML engine from deleting the singleton it is handed.
    QQmlEngine::setObjectOwnership(&instance(), QQmlEngine::CppOwnership);
    return &instance();
}

void Theme::setSystemTextScale(double systemScale) {
    const double scale = textScaleFor(systemScale);
    // After clamping the scale is at least 0.75, so qFuzzyCompare never compares against zero; an
    // unchanged scale emits nothing.
    if (qFuzzyCompare(scale, _textScale))
        return;
    _textScale = scale;
    emit textScaleChanged();
}

} // namespace tirvex
