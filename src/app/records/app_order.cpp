// Building AppOrder.
#include "records/app_order.h"
#include "i18n/i18n.h"

namespace tirvex {

AppOrder AppOrder::fromJson(const Json& map) {
    // Every key is read in turn. `method` keeps "card_auto" unless the panel sends a non-empty
    // method.
    const RecordReader r(map, "AppOrder");
    AppOrder o;
    o.code = r.text("code");
    o.kind = r.text("kind");
    o.planName = r.translated("plan_name");
    o.amount = r.integer("amount");
    o.cardLastFour = r.text("card_last_four");
    o.status = r.text("status");
    o.subjectEn = r.text("subject_en");
    o.subject = r.text("subject");
    o.expiresAt = r.integer("expires_at");
    o.serverTime = r.integer("server_time");
    o.error = r.translated("error");
    o.credential = r.text("credential");
    // For example, a method of "" keeps card_auto, while "crypto" makes isCrypto() true.
    if (QString method = r.text("method"); !method.isEmpty())
        o.method = method;
    // Only when a `crypto` object is given is o.crypto filled. Otherwise all its texts stay empty.
    if (const Json* c = r.strictOptObject("crypto")) {
        const RecordReader cr(*c, "AppOrder.crypto");
        o.crypto = OrderCrypto{cr.text("currency"), cr.text("symbol"), cr.text("network"), cr.text("amount"),
                               cr.text("address"),  cr.text("memo"),   cr.text("note")};
    }
    // These stay optional, so an absent price, discount or wallet share is not confused with zero.
    o.listPrice = r.optInteger("list_price");
    o.discountPct = r.optInteger("discount_pct");
    o.walletUsed = r.optInteger("wallet_used");
    // The `pay_to` object is handled like `crypto`: without it, payTo keeps empty texts.
    if (const Json* p = r.strictOptObject("pay_to")) {
        const RecordReader pr(*p, "AppOrder.pay_to");
        o.payTo = OrderPayTo{pr.text("card_number"), pr.text("card_holder"), pr.text("bank")};
    }
    return o;
}

QString AppOrder::subjectText() const {
    // The language is checked on each call, so the result follows a language switch without
    // re-reading the order.
    if (I18n::instance().english() && !subjectEn.isEmpty())
        return subjectEn;
    return subject;
}

bool AppOrder::isFinal() const {
    // "pending" and "review" are not in this list, nor is any unknown status. So "partial" is
    // final, while "review" is not.
    static const QStringList kFinal{QStringLiteral("done"),    QStringLiteral("failed"),  QStringLiteral("cancelled"),
                                    QStringLiteral("expired"), QStringLiteral("partial"), QStringLiteral("rejected")};
    return kFinal.contains(status);
}

} // namespace tirvex
