// LiveInfo: the small live update of the service (the answer of the `live` action).
#pragma once

#include "records/app_message.h"
#include "records/read_rules.h"

namespace tirvex {

struct LiveInfo {
    Json raw;                   // the whole object
    std::optional<Json> service; // new `service` object, kept raw
    std::optional<Json> promo;   // new `promo` object, kept raw
    QString rev;                // payload revision on the panel
    QString stamp;              // current change stamp
    std::optional<qint64> wallet;
    Json renewBlocker; // raw values; null when absent
    Json reservedPlan;
    Json reservedInfo;
    QList<AppMessage> messages;

    static LiveInfo fromJson(const Json& map);
};

} // namespace tirvex
