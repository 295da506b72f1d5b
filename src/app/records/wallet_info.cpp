// Building WalletInfo and WalletTx.
#include "records/wallet_info.h"

namespace tirvex {

WalletTx WalletTx::fromJson(const Json& map) {
    const RecordReader r(map, "WalletTx");
    return WalletTx{r.integer("amount"), r.translated("note"), r.integer("at")};
}

WalletInfo WalletInfo::fromJson(const Json& map) {
    const RecordReader r(map, "WalletInfo");
    WalletInfo w;
    w.balance = r.integer("balance");
    w.source = r.text("source");
    w.min = r.integer("min");
    w.topup = r.flag("topup");
    // Each preset goes through integerOf, so an unparseable element becomes 0 rather than being
    // dropped. A presets member that is not an array throws.
    if (const Json* presets = r.array("presets"))
        for (const Json& p : *presets)
            w.presets.append(rules::integerOf(p));
    // A non-object method or history element throws and fails the whole WalletInfo.
    w.methods = r.list<PayMethod>("methods");
    w.history = r.list<WalletTx>("history");
    return w;
}

} // namespace tirvex
