// PanelApi: shop, order and wallet actions.
#include "panel/action_fields.h"
#include "panel/panel_api.h"
#include "panel/panel_reading.h"

namespace tirvex {

using json = nlohmann::ordered_json;
using namespace std::chrono_literals;

namespace {

// Reads data[key] through panelread::list, so an absent or null member gives an empty list. Every
// element must be an object and is built with T::fromJson. Anything else raises PanelDataError
// naming the key: for example {"plans": null} gives no plans, while {"plans": [1]} throws.
template <class T>
QList<T> recordList(const json& data, const char* key) {
    QList<T> out;
    for (const json& e : panelread::list(data, key)) {
        if (!e.is_object())
            throw PanelDataError(std::string("panel answer: an element of \"") + key + "\" is not an object");
        out.append(T::fromJson(e));
    }
    return out;
}

// The answer must carry an "order" object; if it is absent or of another kind, panelread::object
// raises PanelDataError instead of returning an empty order.
AppOrder orderOf(const json& data) { return AppOrder::fromJson(panelread::object(data, "order")); }

} // namespace

QCoro::Task<PlanList> PanelApi::plans() const {
    const json data = co_await _post(fields::action("plans"));
    PlanList out;
    out.plans = recordList<ShopPlan>(data, "plans");
    out.methods = recordList<PayMethod>(data, "methods");
    // An absent or null TTL falls back to 30 minutes. A fractional value is truncated (45.9 reads
    // 45), and a non-number such as "45" raises PanelDataError.
    out.orderTtlMinutes = panelread::integer(data, "order_ttl_minutes").value_or(30);
    // Only the JSON literal true turns this on; 1 or "true" read as false.
    out.showPerGb = panelread::flag(data, "show_per_gb");
    co_return out;
}

QCoro::Task<PromoCheck> PanelApi::promoCheck(qint64 planId, QString code, std::optional<QString> credential) const {
    json f = fields::action("promo.check");
    f["plan_id"] = planId;
    fields::put(f, "code", code);
    if (credential) {
        // A renewal of the signed-in account.
        fields::put(f, "credential", *credential);
        f["renew"] = true;
    }
    const json data = co_await _post(std::move(f));
    PromoCheck out;
    // A missing or null discount or final price reads 0 rather than failing, so a caller cannot
    // tell "no discount" from an absent member.
    out.off = panelread::integer(data, "off").value_or(0);
    out.finalPrice = panelread::integer(data, "final").value_or(0);
    out.label = panelread::text(data, "label");
    co_return out;
}

QCoro::Task<AppOrder> PanelApi::orderCreate(qint64 planId, QString cardLastFour, QString currency, QString method,
                                            QString promo, std::optional<QString> credential, bool useWallet,
                                            std::optional<QString> walletCredential) const {
    json f = fields::action("order.create");
    fields::putIfNonEmpty(f, "promo", promo);
    f["plan_id"] = planId;
    fields::put(f, "method", method);
    fields::put(f, "card_last_four", cardLastFour);
    fields::put(f, "currency", currency);
    fields::putIf(f, "credential", credential);
    // Without useWallet, neither use_wallet nor wallet_credential is sent, even when a
    // walletCredential is passed.
    if (useWallet) {
        f["use_wallet"] = true;
        // The wallet of another account pays only for a new purchase, never for a renewal.
        if (!credential)
            fields::putIf(f, "wallet_credential", walletCredential);
    }
    const json data = co_await _post(std::move(f));
    co_return orderOf(data);
}

QCoro::Task<AppOrder> PanelApi::walletTopup(qint64 amount, QString cardLastFour, std::optional<QString> credential,
                                            QString currency, QString method) const {
    // A top-up goes through the same "order.create" action as a purchase; kind "wallet" and an
    // amount take the place of plan_id and promo.
    json f = fields::action("order.create");
    f["kind"] = "wallet";
    f["amount"] = amount;
    fields::put(f, "method", method);
    fields::put(f, "card_last_four", cardLastFour);
    fields::put(f, "currency", currency);
    fields::putIf(f, "credential", credential);
    const json data = co_await _post(std::move(f));
    co_return orderOf(data);
}

// Both the status and the cancel call return the order as the panel now holds it, read from
// data.order.
QCoro::Task<AppOrder> PanelApi::orderStatus(QString code) const {
    json f = fields::action("order.status");
    fields::put(f, "code", code);
    const json data = co_await _post(std::move(f));
    co_return orderOf(data);
}

QCoro::Task<AppOrder> PanelApi::orderCancel(QString code) const {
    json f = fields::action("order.cancel");
    fields::put(f, "code", code);
    const json data = co_await _post(std::move(f));
    co_return orderOf(data);
}

QCoro::Task<AppOrder> PanelApi::orderReceipt(QString code, std::optional<QByteArray> image, QString text) const {
    json f = fields::action("order.receipt");
    fields::put(f, "code", code);
    fields::put(f, "text", text);
    // Without a picture the "image" member is still sent, as an empty string, unlike ticketCreate
    // and ticketReply, which leave it out.
    f["image"] = image ? fields::base64(*image) : std::string();
    // A 90 s wait instead of the 25 s default, since the body may carry a Base64 image.
    const json data = co_await _post(std::move(f), 90s);
    co_return orderOf(data);
}

QCoro::Task<WalletInfo> PanelApi::wallet(std::optional<QString> credential) const {
    json f = fields::action("wallet");
    fields::putIf(f, "credential", credential);
    // The whole data object, not a sub-member, is handed to WalletInfo::fromJson, with a 30 s
    // wait.
    const json data = co_await _post(std::move(f), 30s);
    co_return WalletInfo::fromJson(data);
}

} // namespace tirvex
