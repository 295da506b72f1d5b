// WalletInfo: the wallet balance, top-up settings and history.
#pragma once

#include "records/read_rules.h"
#include "records/shop_records.h"

namespace tirvex {

struct WalletTx {
    qint64 amount = 0; // Toman, sign as sent
    QString note;
    qint64 at = 0;

    static WalletTx fromJson(const Json& map);
};

struct WalletInfo {
    qint64 balance = 0;
    QString source; // "bot": the messaging bot's balance, shared with it
    qint64 min = 0; // smallest top-up amount
    bool topup = false;
    QList<qint64> presets; // suggested top-up amounts
    QList<PayMethod> methods;
    QList<WalletTx> history; // panel order

    static WalletInfo fromJson(const Json& map);
};

} // namespace tirvex
