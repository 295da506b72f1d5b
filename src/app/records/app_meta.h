// AppMeta: settings and extras of the account (the `app` object of a payload) and its parts.
#pragma once

#include "records/app_update.h"
#include "records/read_rules.h"

namespace tirvex {

// Details of a plan bought in advance that waits to start.
struct ReservedInfo {
    std::optional<qint64> quotaBytes;
    std::optional<qint64> durationDays;
    std::optional<qint64> maxDevices;

    static ReservedInfo fromJson(const Json& map);
};

// One subscription of the messaging-bot account.
struct TgSub {
    QString name;
    QString credential; // signs in to it
    QString status;
    QString statusLabel;
    bool current = false; // the subscription signed in here
    bool blocked = false;

    static TgSub fromJson(const Json& map);
    bool usable() const;
};

// The messaging-bot account this subscription belongs to.
struct TgAccount {
    QString tgName;
    QString tgUsername;
    QList<TgSub> subscriptions;

    static TgAccount fromJson(const Json& map);
    // "\u200E@user" when there is a user name, else the account's name.
    QString display() const;
};

// Split-tunnelling switches; any value is accepted, a non-object gives the defaults.
struct BypassMeta {
    bool enabled = false;
    bool defaultOn = false;
    QString rev;

    static BypassMeta fromJson(const Json& value);
};

// Public links; any value is accepted, a non-object gives empty texts.
struct AppLinks {
    QString website;
    QString play; // the store page of the mobile program

    static AppLinks fromJson(const Json& value);
};

struct AppMeta {
    QString title = QStringLiteral("Tirvex VPN");
    QString support;
    qint64 refreshMinutes = 30;
    qint64 liveSeconds = 30;
    qint64 stampSeconds = 5;
    bool shop = false;
    QString botLink;
    QString renewBlocker; // not empty: renewing is refused and this text is shown
    QString reservedPlan;
    std::optional<ReservedInfo> reservedInfo;
    bool email = false;
    QString code; // the account's sign-in code as the panel shows it
    QStringList emails;
    qint64 wallet = 0;
    bool walletTopup = false;
    BypassMeta bypass;
    AppLinks links;
    std::optional<TgAccount> account;
    bool accountLinked = false;
    std::optional<AppUpdate> update;

    static AppMeta fromJson(const Json& map);
};

} // namespace tirvex
