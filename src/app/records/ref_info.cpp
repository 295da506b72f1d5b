// Building RefInfo.
#include "records/ref_info.h"

namespace tirvex {

// Scalar members are read leniently, so a bad value becomes false, "" or 0 without failing the
// record.
RefInfo RefInfo::fromJson(const Json& map) {
    const RecordReader r(map, "RefInfo");
    RefInfo i;
    i.enabled = r.flag("enabled");
    i.code = r.text("code");
    i.share = r.text("share");
    i.message = r.translated("message");
    i.joinOn = r.flag("join_on");
    i.join = r.integer("join");
    i.commOn = r.flag("comm_on");
    i.commPct = r.integer("comm_pct");
    i.refereeReward = r.integer("referee_reward");
    i.holdDays = r.integer("hold_days");
    i.earned = r.integer("earned");
    i.applied = r.flag("applied");
    i.canApply = r.flag("can_apply");
    // An absent stats object reads as {} and gives an empty map. Each counter must be a JSON
    // number: fractions are dropped, a null member is stored as 0, and a string or other
    // non-number throws. That aborts the whole RefInfo.
    const Json& stats = r.object("stats", true);
    for (auto it = stats.begin(); it != stats.end(); ++it)
        i.stats.insert(QString::fromStdString(it.key()), rules::numberAsInteger(it.value(), "RefInfo.stats").value_or(0));
    return i;
}

} // namespace tirvex
