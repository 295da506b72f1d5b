// Payload: the service payload a signed-in account works from (service, servers, notices, app block).
#pragma once

#include "records/app_meta.h"
#include "records/live_info.h"
#include "records/read_rules.h"
#include "records/service_info.h"
#include "records/vpn_server.h"

namespace tirvex {

// A notice shown on the home screen.
struct Notice {
    QString title;
    QString body;

    static Notice fromJson(const Json& map);
};

// A running promotion.
struct Promo {
    bool active = false;
    QString title;
    QString untilLabel; // when the promotion ends, as shown

    static Promo fromJson(const Json& map);
};

struct Payload {
    Json raw; // the object it was built from: what the cache stores and withLive starts from
    ServiceInfo service;
    QList<VpnServer> servers; // in panel order
    QList<Notice> notices;
    AppMeta app;
    QString rev; // changes when the panel's data changed
    std::optional<Promo> promo;

    static Payload fromJson(const Json& map);
    static Payload fromJson(Json&& map);

    // A new payload with the live answer's service, promotion, reserved plan, renew blocker and
    // (when sent) wallet balance put into a copy of the raw map.
    Payload withLive(const LiveInfo& live) const;
};

} // namespace tirvex
