// LoginInfo: the panel's sign-in information (the answer of the `info` action).
#pragma once

#include "records/app_update.h"
#include "records/read_rules.h"

#include <utility>
#include <vector>

namespace tirvex {

struct LoginInfo {
    Json raw; // the whole object, as cached
    QString loginMode; // "password" selects the password form
    QString loginLabel;
    QString title;
    QString support;
    bool trial = false;
    bool shop = false;
    bool email = false;
    qint64 wallet = 0;
    std::optional<AppUpdate> update;
    bool tickets = false;
    bool promoCode = false;
    bool sms = false;
    bool smsRecover = false;
    bool referral = false;
    QStringList langs{QStringLiteral("fa")};
    QString langDefault = QStringLiteral("fa");

    static LoginInfo fromJson(const Json& map);

    // English is among the offered languages.
    bool offersEnglish() const { return langs.contains(QStringLiteral("en")); }
    // English plan names (Persian name, English name) from the raw map's `plan_names_en` object;
    // none when that member is absent or not an object.
    std::optional<std::vector<std::pair<QString, QString>>> planNamesEn() const;
};

} // namespace tirvex
