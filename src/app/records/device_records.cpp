// Building SmsStatus, AppDevice and UsageDay.
#include "records/device_records.h"

namespace tirvex {

SmsStatus SmsStatus::fromJson(const Json& map) {
    const RecordReader r(map, "SmsStatus");
    // phone and via stay optional, so an absent number is not confused with an empty one.
    return SmsStatus{r.flag("available"), r.flag("enabled"), r.optText("phone"), r.optText("via")};
}

AppDevice AppDevice::fromJson(const Json& map) {
    const RecordReader r(map, "AppDevice");
    AppDevice d;
    d.id = r.text("id");
    d.model = r.text("model");
    d.os = r.text("os");
    d.version = r.text("version");
    // last_seen is kept as the integer the panel sent; no unit conversion happens here.
    d.lastSeen = r.integer("last_seen");
    d.current = r.flag("current");
    return d;
}

UsageDay UsageDay::fromJson(const Json& map) {
    const RecordReader r(map, "UsageDay");
    // day stays as the panel's text and is not parsed into a date.
    return UsageDay{r.text("day"), r.integer("bytes")};
}

} // namespace tirvex
