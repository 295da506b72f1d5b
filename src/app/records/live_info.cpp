// Building LiveInfo.
#include "records/live_info.h"

namespace tirvex {

namespace {

// The member is copied only when it is an object. Absent or other kinds give none, which callers
// read as "no new object".
std::optional<Json> rawObject(const RecordReader& r, const char* key) {
    const Json* v = r.find(key);
    if (!v || !v->is_object())
        return std::nullopt;
    return *v;
}

// Any member is copied as it is, and a missing one gives a null Json. Callers can therefore tell
// "absent" apart from an empty string.
Json rawValue(const RecordReader& r, const char* key) {
    const Json* v = r.find(key);
    return v ? *v : Json();
}

} // namespace

LiveInfo LiveInfo::fromJson(const Json& map) {
    const RecordReader r(map, "LiveInfo");
    LiveInfo l;
    // The whole map is kept, so members not parsed here remain available.
    l.raw = map;
    l.service = rawObject(r, "service");
    l.promo = rawObject(r, "promo");
    l.rev = r.text("rev");
    l.stamp = r.text("stamp");
    l.wallet = r.optInteger("wallet");
    l.renewBlocker = rawValue(r, "renew_blocker");
    l.reservedPlan = rawValue(r, "reserved_plan");
    l.reservedInfo = rawValue(r, "reserved_info");
    l.messages = r.list<AppMessage>("messages");
    return l;
}

} // namespace tirvex
