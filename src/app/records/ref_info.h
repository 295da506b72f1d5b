// RefInfo: the referral scheme as it stands for this device.
#pragma once

#include "records/read_rules.h"

#include <QMap>

namespace tirvex {

struct RefInfo {
    bool enabled = false;
    QString code;  // the user's own invite code
    QString share; // text to share with friends
    QString message;
    bool joinOn = false;
    qint64 join = 0; // reward per friend who installs with the code, Toman
    bool commOn = false;
    qint64 commPct = 0;
    qint64 refereeReward = 0;
    qint64 holdDays = 0; // below 1: purchase rewards are paid at once
    qint64 earned = 0;
    bool applied = false;
    bool canApply = false;
    QMap<QString, qint64> stats; // counters by name ("invites", "pending", ...)

    static RefInfo fromJson(const Json& map);

    // A counter by name; 0 when absent.
    qint64 stat(const QString& name) const { return stats.value(name, 0); }
};

} // namespace tirvex
