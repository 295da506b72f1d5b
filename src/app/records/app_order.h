// AppOrder: an order for a purchase, renewal or wallet top-up, with its crypto and card details.
#pragma once

#include "records/read_rules.h"

namespace tirvex {

// Crypto payment details; all texts empty when the order carries none.
struct OrderCrypto {
    QString currency;
    QString symbol;
    QString network;
    QString amount;
    QString address;
    QString memo;
    QString note;
};

// The card to pay to; all texts empty when the order carries none.
struct OrderPayTo {
    QString cardNumber;
    QString cardHolder;
    QString bank;
};

struct AppOrder {
    QString code; // the handle of every later order action
    QString kind; // "wallet", "renew", anything else: a new purchase
    QString planName;
    qint64 amount = 0; // Toman
    QString cardLastFour;
    QString status; // "pending", "review", "done", "failed", "cancelled", "expired", "partial", "rejected"
    QString subjectEn;
    QString subject;
    qint64 expiresAt = 0;  // payment deadline, panel clock, seconds
    qint64 serverTime = 0; // the panel's clock when it answered, seconds
    QString error;
    QString credential;
    QString method = QStringLiteral("card_auto");
    OrderCrypto crypto;
    std::optional<qint64> listPrice;
    std::optional<qint64> discountPct;
    std::optional<qint64> walletUsed;
    OrderPayTo payTo;

    static AppOrder fromJson(const Json& map);

    // The subject in the language in force: the English one when English is in force and it is set.
    QString subjectText() const;
    bool isFinal() const;
    bool isPending() const { return status == QLatin1String("pending"); }
    bool isWallet() const { return kind == QLatin1String("wallet"); }
    bool isRenew() const { return kind == QLatin1String("renew"); }
    bool isManual() const { return method == QLatin1String("card_manual"); }
    bool isCrypto() const { return method == QLatin1String("crypto"); }
};

} // namespace tirvex
