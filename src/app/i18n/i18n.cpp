// The language state and tr.
#include "i18n/i18n.h"
#include "i18n/tr.h"
#include "i18n/tr_steps.h"

#include <QQmlEngine>
#include <algorithm>

namespace tirvex {

// The instance is created on first call and never deleted, so every caller, QML included, shares
// one object for the whole run.
I18n& I18n::instance() {
    static I18n* self = new I18n;
    return *self;
}

I18n* I18n::create(QQmlEngine*, QJSEngine*) {
    // CppOwnership stops the QML engine from deleting the singleton it is handed, since C++ made
    // it and keeps using it.
    QQmlEngine::setObjectOwnership(&instance(), QQmlEngine::CppOwnership);
    return &instance();
}

void I18n::set(bool english) {
    if (english == _english)
        return;
    _english = english;
    // Both properties notify through the same changed signal, and changeCount rises by one on each
    // real switch.
    ++_changed;
    emit changed();
}

void I18n::setPlanNames(const std::vector<std::pair<QString, QString>>& map) {
    PlanNames kept;
    for (const auto& [fa, en] : map)
        if (!fa.isEmpty() && !en.isEmpty())
            kept.emplace_back(fa, en);
    // Longest Persian name first: translateToEnglish replaces names in this order, so a name that
    // contains a shorter one is replaced before the shorter one can match inside it. stable_sort
    // keeps the given order among names of equal length.
    std::stable_sort(kept.begin(), kept.end(),
                     [](const auto& a, const auto& b) { return a.first.size() > b.first.size(); });
    _planNames = std::move(kept);
}

QString I18n::tr(const QString& text) const { return tirvex::tr(text); }

QString tr(const QString& text) {
    const I18n& state = I18n::instance();
    // Under Persian, or for an empty text, the text comes back unchanged.
    if (!state.english() || text.isEmpty())
        return text;
    return i18n::translateToEnglish(text, state.planNames());
}

} // namespace tirvex
