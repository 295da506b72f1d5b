// ServiceInfo: the state of the subscription (the `service` object of a payload).
#pragma once

#include "records/read_rules.h"

namespace tirvex {

struct ServiceInfo {
    QString name;
    QString status; // "active", "expiring", "idle", "expired", "disabled" or another value
    QString statusLabel;
    bool enabled = false;
    qint64 usedBytes = 0;
    std::optional<qint64> quotaBytes; // none: no fixed allowance
    bool fairUsage = false;
    QString expiresLabel;
    std::optional<qint64> daysLeft;
    bool waitingFirstConnect = false;
    QString statusReason; // "expired", "quota", "devices" or another value
    bool unlimitedNow = false;

    static ServiceInfo fromJson(const Json& map);

    // The panel allows use and the subscription is neither expired nor disabled.
    bool isUsable() const;
    // Why the service cannot be used, in the language in force.
    QString disabledReasonText() const;
};

} // namespace tirvex
