// Building ShopPlan, PayMethod and CryptoCurrency; the discounted price of a method.
#include "records/shop_records.h"

#include <cmath>
#include <limits>

namespace tirvex {

// old_price, quota_bytes, duration_days and max_devices stay none when absent or unparseable. id
// and price read 0 in those cases.
ShopPlan ShopPlan::fromJson(const Json& map) {
    const RecordReader r(map, "ShopPlan");
    ShopPlan p;
    p.id = r.integer("id");
    p.name = r.translated("name");
    p.price = r.integer("price");
    p.oldPrice = r.optInteger("old_price");
    p.quotaBytes = r.optInteger("quota_bytes");
    p.durationDays = r.optInteger("duration_days");
    p.maxDevices = r.optInteger("max_devices");
    p.fairUsage = r.flag("fair_usage");
    p.featured = r.flag("featured");
    p.badge = r.translated("badge");
    return p;
}

CryptoCurrency CryptoCurrency::fromJson(const Json& map) {
    const RecordReader r(map, "CryptoCurrency");
    return CryptoCurrency{r.text("key"), r.translated("label"), r.text("symbol"), r.text("network")};
}

// A non-object element in currencies throws, which fails this whole method.
PayMethod PayMethod::fromJson(const Json& map) {
    const RecordReader r(map, "PayMethod");
    PayMethod m;
    m.key = r.text("key");
    m.label = r.translated("label");
    m.desc = r.translated("desc");
    m.discount = r.integer("discount");
    m.recommended = r.flag("recommended");
    m.currencies = r.list<CryptoCurrency>("currencies");
    return m;
}

// Discount is a percentage of price. For example, price 250000 with discount 15 gives x = 212500,
// which is floored to 212000. Price 900 with discount 10 gives 810, below 1000, so it is only
// rounded.
qint64 PayMethod::priceFor(qint64 price) const {
    // A discount of 0 or less returns the price untouched, so no rounding is applied.
    if (discount < 1)
        return price;
    const double x = static_cast<double>(price) * (100.0 - static_cast<double>(discount)) / 100.0;
    const double result = x >= 1000 ? std::floor(x / 1000) * 1000 : std::round(x);
    // Absurd inputs (a price near the 64-bit limit, a huge negative discount) saturate.
    if (result >= 9.2233720368547758e18)
        return std::numeric_limits<qint64>::max();
    if (result <= -9.2233720368547758e18)
        return std::numeric_limits<qint64>::min();
    return static_cast<qint64>(result);
}

} // namespace tirvex
