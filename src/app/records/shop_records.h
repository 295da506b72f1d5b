// Shop records: plans, payment methods and the crypto currencies a method offers.
#pragma once

#include "records/read_rules.h"

namespace tirvex {

struct ShopPlan {
    qint64 id = 0; // sent back as plan_id
    QString name;
    qint64 price = 0; // Toman
    std::optional<qint64> oldPrice;
    std::optional<qint64> quotaBytes; // none: unlimited
    std::optional<qint64> durationDays;
    std::optional<qint64> maxDevices;
    bool fairUsage = false;
    bool featured = false;
    QString badge;

    static ShopPlan fromJson(const Json& map);
};

struct CryptoCurrency {
    QString key; // sent back as currency
    QString label;
    QString symbol;
    QString network;

    static CryptoCurrency fromJson(const Json& map);
};

struct PayMethod {
    QString key; // sent back as method: "card_auto", "card_manual", "crypto", ...
    QString label;
    QString desc;
    qint64 discount = 0; // percent; below 1 means none
    bool recommended = false;
    QList<CryptoCurrency> currencies;

    static PayMethod fromJson(const Json& map);

    // The price after this method's discount: rounded down to the thousand from 1000 up,
    // to the nearest unit below that.
    qint64 priceFor(qint64 price) const;
};

} // namespace tirvex
