// Building AppMeta and its parts.
#include "records/app_meta.h"

namespace tirvex {

namespace {

const Json& objectOrEmpty(const Json& value) {
    // A non-object value (null, array, scalar) is replaced by one shared empty object, so the
    // readers below fall back to their defaults. It is static, so the returned reference stays
    // valid.
    static const Json kEmpty = Json::object();
    return value.is_object() ? value : kEmpty;
}

} // namespace

ReservedInfo ReservedInfo::fromJson(const Json& map) {
    const RecordReader r(map, "ReservedInfo");
    // Field order: quota_bytes, duration_days, max_devices.
    return ReservedInfo{r.optInteger("quota_bytes"), r.optInteger("duration_days"), r.optInteger("max_devices")};
}

TgSub TgSub::fromJson(const Json& map) {
    const RecordReader r(map, "TgSub");
    TgSub s;
    s.name = r.text("name");
    s.credential = r.text("credential");
    s.status = r.text("status");
    s.statusLabel = r.translated("status_label");
    s.current = r.flag("current");
    s.blocked = r.flag("blocked");
    return s;
}

bool TgSub::usable() const {
    // Only "expired", "disabled" or a set blocked flag make a subscription unusable. Any other
    // status, including an empty one, counts as usable.
    return status != QLatin1String("expired") && status != QLatin1String("disabled") && !blocked;
}

TgAccount TgAccount::fromJson(const Json& map) {
    const RecordReader r(map, "TgAccount");
    return TgAccount{r.text("tg_name"), r.text("tg_username"), r.list<TgSub>("subscriptions")};
}

QString TgAccount::display() const {
    if (!tgUsername.isEmpty())
        return QChar(0x200E) + QLatin1Char('@') + tgUsername;
    return tgName;
}

BypassMeta BypassMeta::fromJson(const Json& value) {
    const RecordReader r(objectOrEmpty(value), "BypassMeta");
    return BypassMeta{r.flag("enabled"), r.flag("default_on"), r.text("rev")};
}

AppLinks AppLinks::fromJson(const Json& value) {
    const RecordReader r(objectOrEmpty(value), "AppLinks");
    return AppLinks{r.text("website"), r.text("play")};
}

AppMeta AppMeta::fromJson(const Json& map) {
    const RecordReader r(map, "AppMeta");
    // Zero or negative values fall back to the default. For example, refresh_minutes 0 gives 30,
    // live_seconds -5 gives 30, and stamp_seconds 10 stays 10.
    const auto positiveOr = [](qint64 v, qint64 fallback) { return v > 0 ? v : fallback; };
    AppMeta a;
    // An empty translated title keeps the built-in default title.
    if (QString title = r.translated("title"); !title.isEmpty())
        a.title = title;
    a.support = r.text("support");
    a.refreshMinutes = positiveOr(r.integer("refresh_minutes"), 30);
    a.liveSeconds = positiveOr(r.integer("live_seconds"), 30);
    a.stampSeconds = positiveOr(r.integer("stamp_seconds"), 5);
    a.shop = r.flag("shop");
    a.botLink = r.text("bot_link");
    a.renewBlocker = r.translated("renew_blocker");
    a.reservedPlan = r.text("reserved_plan");
    a.reservedInfo = r.optObject<ReservedInfo>("reserved_info");
    a.email = r.flag("email");
    a.code = r.text("code");
    a.emails = r.textList("emails");
    a.wallet = r.integer("wallet");
    a.walletTopup = r.flag("wallet_topup");
    // A missing `bypass` or `links` member is passed on as a null value, which objectOrEmpty turns
    // into defaults.
    const Json* bypass = r.find("bypass");
    a.bypass = BypassMeta::fromJson(bypass ? *bypass : Json());
    const Json* links = r.find("links");
    a.links = AppLinks::fromJson(links ? *links : Json());
    a.account = r.optObject<TgAccount>("account");
    a.accountLinked = r.flag("account_linked");
    a.update = r.optObject<AppUpdate>("update");
    return a;
}

} // namespace tirvex
