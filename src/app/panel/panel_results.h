// The small result tuples of panel actions that return more than one record.
#pragma once


#include "records/all_records.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>
#include <utility>
#include <vector>

namespace tirvex {

// trial and restore: the new credential and the account's payload.
struct SignIn {
    QString credential;
    Payload payload;
};

// devices and device.kick.
struct DeviceList {
    std::optional<qint64> max; // devices allowed; none when the panel does not say
    QList<AppDevice> devices;
};

// plans.
struct PlanList {
    QList<ShopPlan> plans;
    QList<PayMethod> methods;
    qint64 orderTtlMinutes = 30;
    bool showPerGb = false;
};

// promo.check.
struct PromoCheck {
    qint64 off = 0;        // the discount
    qint64 finalPrice = 0; // the price after it (`final`)
    QString label;
};

// sms.code.
struct SmsCode {
    QString phone;
    qint64 wait = 120; // seconds before a new code may be asked
    bool resent = true;
};

// recover.phone.request.
struct CodeWait {
    qint64 wait = 120;
    bool resent = true;
};

// One subscription found by recover.verify or recover.phone.verify.
struct RecoveredSub {
    QString name;
    QString credential;
    QString status;
};

// Tips per ticket category, in the panel's order.
using TicketTips = std::vector<std::pair<QString, QStringList>>;

// ticket.list: the tickets, the tips and the whole data object (for the cache).
struct TicketList {
    QList<Ticket> tickets;
    TicketTips tips;
    nlohmann::ordered_json raw;
};

} // namespace tirvex
