// Bypass: whether split tunnelling is in force, and keeping the stored list in step with the panel.
#pragma once

#include "records/app_meta.h"
#include "records/bypass_data.h"

#include <functional>
#include <qcoro/qcorotask.h>

namespace tirvex {

class Store;

class Bypass {
public:
    // Fetches the list from the panel (the panel action "bypass"); may throw.
    using Fetch = std::function<QCoro::Task<BypassData>()>;

    // True when the panel offers split tunnelling, the user's switch (or the panel's default
    // while the user never chose) is on, and a list is stored.
    static bool active(const Store& store, const BypassMeta& meta);
    // Fetches and stores the list when the panel offers it and the stored one is missing or of
    // another revision (failures keep the stored list), then hands the stored applications to
    // the facade. Without `fetch` the process-wide default fetch is used, if one is set.
    static QCoro::Task<> sync(Store* store, BypassMeta meta, Fetch fetch = {});
    // The fetch used when sync is given none (set once the panel client is available).
    static void setDefaultFetch(Fetch fetch);
};

} // namespace tirvex
