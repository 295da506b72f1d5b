// Test helpers for the translator: puts a language (and plan names) in force for one scope.
#pragma once

#include "i18n/i18n.h"

namespace tirvex::test {

class LanguageScope {
public:
    explicit LanguageScope(bool english, const I18n::PlanNames& planNames = {}) {
        I18n::instance().setPlanNames(planNames);
        I18n::instance().set(english);
    }
    ~LanguageScope() {
        I18n::instance().setPlanNames({});
        I18n::instance().set(false);
    }
    LanguageScope(const LanguageScope&) = delete;
    LanguageScope& operator=(const LanguageScope&) = delete;
};

} // namespace tirvex::test
