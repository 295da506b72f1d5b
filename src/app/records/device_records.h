// Account records: SMS alert status, the account's devices and its daily usage.
#pragma once

#include "records/read_rules.h"

namespace tirvex {

struct SmsStatus {
    bool available = false; // SMS alerts can be used for this account
    bool enabled = false;   // they are switched on
    std::optional<QString> phone; // the registered number
    std::optional<QString> via;   // where the number was registered (bot or web site)

    static SmsStatus fromJson(const Json& map);
};

struct AppDevice {
    QString id;
    QString model;
    QString os;
    QString version; // program version on that device
    qint64 lastSeen = 0;
    bool current = false; // this device

    static AppDevice fromJson(const Json& map);
};

struct UsageDay {
    QString day; // the date label as the panel sends it
    qint64 bytes = 0;

    static UsageDay fromJson(const Json& map);
};

} // namespace tirvex
