// Building Payload, Notice and Promo, and merging a live answer into a payload.
#include "records/payload.h"

namespace tirvex {

Notice Notice::fromJson(const Json& map) {
    const RecordReader r(map, "Notice");
    return Notice{r.translated("title"), r.translated("body")};
}

Promo Promo::fromJson(const Json& map) {
    const RecordReader r(map, "Promo");
    return Promo{r.flag("active"), r.translated("title"), r.translated("until_label")};
}

Payload Payload::fromJson(const Json& map) { return fromJson(Json(map)); }

Payload Payload::fromJson(Json&& map) {
    Payload p;
    {
        const RecordReader r(map, "Payload");
        p.service = ServiceInfo::fromJson(r.object("service"));
        p.servers = r.list<VpnServer>("servers");
        p.notices = r.list<Notice>("notices");
        p.app = AppMeta::fromJson(r.object("app", true));
        p.rev = r.text("rev");
        p.promo = r.optObject<Promo>("promo");
    }
    p.raw = std::move(map);
    return p;
}

Payload Payload::withLive(const LiveInfo& live) const {
    Json next = raw;
    // Only a live answer with a service is merged; without one the current service stays.
    if (live.service)
        next["service"] = *live.service;
    next["promo"] = live.promo ? *live.promo : Json();
    const auto app = next.find("app");
    Json meta = app != next.end() && app->is_object() ? *app : Json::object();
    meta["renew_blocker"] = live.renewBlocker;
    meta["reserved_plan"] = live.reservedPlan;
    meta["reserved_info"] = live.reservedInfo;
    if (live.wallet)
        meta["wallet"] = *live.wallet;
    next["app"] = std::move(meta);
    return fromJson(std::move(next));
}

} // namespace tirvex
