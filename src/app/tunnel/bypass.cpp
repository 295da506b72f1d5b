// Split-tunnelling switch and list synchronisation.
#include "tunnel/bypass.h"
#include "store/store.h"
#include "tunnel/vpn.h"

#include <QPointer>

namespace tirvex {

namespace {
// A function-local static exists on first use whatever the order of static initialisation; it
// stays empty until setDefaultFetch is called.
Bypass::Fetch& defaultFetch() {
    static Bypass::Fetch fetch;
    return fetch;
}
} // namespace

void Bypass::setDefaultFetch(Fetch fetch) { defaultFetch() = std::move(fetch); }

bool Bypass::active(const Store& store, const BypassMeta& meta) {
    if (!meta.enabled)
        return false;
    // A switch the user has stored wins; meta.defaultOn applies only while bypassOn was never set.
    const bool on = store.bypassOn().value_or(meta.defaultOn);
    return on && store.bypassData().has_value();
}

QCoro::Task<> Bypass::sync(Store* store, BypassMeta meta, Fetch fetch) {
    // The store may be destroyed while the coroutine waits at co_await, so each use after a
    // suspension checks the guard first.
    QPointer<Store> guard(store);
    if (!guard)
        co_return;
    if (!fetch)
        fetch = defaultFetch();
    const auto stored = guard->bypassData();
    // Fetches only when the list is missing or its revision differs: stored rev 3 with meta rev 4
    // fetches, while equal revisions skip the fetch.
    if (meta.enabled && (!stored || stored->rev != meta.rev) && fetch) {
        try {
            const BypassData fresh = co_await fetch();
            if (guard)
                guard->setBypassData(fresh);
        } catch (...) {
            // The stored list stays as it was.
        }
    }
    if (!guard)
        co_return;
    const auto now = guard->bypassData();
    // The list is read again after the possible save; when split tunnelling is not active an empty
    // list goes to the facade.
    Vpn::setBypassApps(active(*guard, meta) && now ? now->packages : QStringList());
}

} // namespace tirvex
