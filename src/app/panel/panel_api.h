// PanelApi: the panel client. One object per use on a normalised base address; every action of the
// panel protocol is one coroutine method. Failures arrive as ApiException.
#pragma once

#include "panel/api_exception.h"
#include "panel/device_fields.h"
#include "panel/panel_http.h"
#include "panel/panel_results.h"

#include <QString>
#include <QStringList>
#include <chrono>
#include <nlohmann/json.hpp>
#include <qcoro/qcorotask.h>

namespace tirvex {

class Store;

class PanelApi {
public:
    using json = nlohmann::ordered_json;
    using Timeout = std::chrono::milliseconds;
    static constexpr Timeout kDefaultTimeout{25'000};

    // `base` is used as given; pass it through normalizeBase first.
    explicit PanelApi(QString base) : _base(std::move(base)) {}
    // The client screens use: the store's built-in address (or TIRVEX_PANEL_URL), normalised.
    static PanelApi forStore(const Store& store);
    // The same without a store: the built-in address (or TIRVEX_PANEL_URL), normalised.
    static QString defaultBase();

    // Trims, adds "https://" when no http(s) scheme is given, cuts "/api/app.php..." and
    // "/s.php..." (any letter case), any query or fragment, and trailing slashes.
    static QString normalizeBase(const QString& text);

    // The device fields sent with every request (set once at start-up).
    static DeviceFields& device() { return panelDevice(); }

    const QString& base() const { return _base; }
    // Candidate bases in the order tried: the one that last worked for this base, the base, and
    // base + "/sub" unless it already ends so.
    QStringList _bases() const { return basesFor(_base); }
    // The endpoint of the base that last worked (or of the base).
    QString apiUrl() const;
    // A file under the base that last worked (or under the base).
    QString fileUrl(const QString& path) const;

    // Sends `fields` (starting with `action`) as a POST through the candidate bases; returns `data`.
    QCoro::Task<json> _post(json fields, Timeout timeout = kDefaultTimeout) const;
    // The GET form (used by `info`): `action` then the device fields in the query.
    QCoro::Task<json> _get(QString action, Timeout timeout = kDefaultTimeout) const;

    // Any action by name with the given argument fields, in the form and with the time-out the
    // action uses; returns the raw `data` object (diagnostics).
    QCoro::Task<json> call(QString action, json arguments) const;
    // The time-out of an action (25 s unless the action has its own).
    static Timeout timeoutFor(const QString& action);

    // Forgets every remembered working base (tests).
    static void forgetWorkingBases();

    // ---- Account and service (panel_actions_account.cpp)
    QCoro::Task<LoginInfo> info() const;
    QCoro::Task<Payload> service(QString credential, bool login = false) const;
    QCoro::Task<LiveInfo> live(std::optional<QString> credential) const;
    // The text form of data.stamp; "null" when absent.
    QCoro::Task<QString> stamp(std::optional<QString> credential) const;
    QCoro::Task<json> report(QString credential, qint64 rx, qint64 tx, QString server) const;
    QCoro::Task<SignIn> trial() const;
    // None when the panel answers "nothing" (no earlier account on this device).
    QCoro::Task<std::optional<SignIn>> restore() const;
    QCoro::Task<BypassData> bypass() const;
    // Lists the devices, or removes one first ("device.kick") when an id is given.
    QCoro::Task<DeviceList> devices(QString credential, std::optional<QString> removeId = std::nullopt) const;
    QCoro::Task<QList<UsageDay>> usage(QString credential) const;
    // doc is "privacy" or "terms"; English is asked for while it is in force.
    QCoro::Task<QString> legal(QString doc) const;
    QCoro::Task<json> review(qint64 stars, QString note) const;
    QCoro::Task<json> forget(std::optional<QString> credential) const;

    // ---- Shop, orders and wallet (panel_actions_shop.cpp)
    QCoro::Task<PlanList> plans() const;
    QCoro::Task<PromoCheck> promoCheck(qint64 planId, QString code, std::optional<QString> credential) const;
    QCoro::Task<AppOrder> orderCreate(qint64 planId, QString cardLastFour, QString currency, QString method,
                                      QString promo, std::optional<QString> credential, bool useWallet,
                                      std::optional<QString> walletCredential) const;
    QCoro::Task<AppOrder> walletTopup(qint64 amount, QString cardLastFour, std::optional<QString> credential,
                                      QString currency, QString method) const;
    QCoro::Task<AppOrder> orderStatus(QString code) const;
    QCoro::Task<AppOrder> orderCancel(QString code) const;
    // image: the picture's bytes (sent in Base64), or none.
    QCoro::Task<AppOrder> orderReceipt(QString code, std::optional<QByteArray> image, QString text) const;
    QCoro::Task<WalletInfo> wallet(std::optional<QString> credential) const;

    // ---- SMS notifications, recovery and e-mail (panel_actions_verify.cpp)
    // operation: "status", "verify", "remove" or "toggle"; extra: its fields as given.
    QCoro::Task<SmsStatus> sms(QString operation, json extra = json::object()) const;
    QCoro::Task<SmsCode> smsCode(QString phone) const;
    QCoro::Task<json> recoverRequest(QString email) const;
    QCoro::Task<QList<RecoveredSub>> recoverVerify(QString email, QString code) const;
    QCoro::Task<CodeWait> recoverPhoneRequest(QString phone) const;
    QCoro::Task<QList<RecoveredSub>> recoverPhoneVerify(QString phone, QString code) const;
    QCoro::Task<json> emailRequest(QString credential, QString email) const;
    // The addresses bound to the account afterwards.
    QCoro::Task<QStringList> emailConfirm(QString credential, QString email, QString code) const;

    // ---- Support tickets and referral (panel_actions_support.cpp)
    QCoro::Task<TicketList> tickets() const;
    // The data.ticket object itself (cached raw by the caller).
    QCoro::Task<json> ticketRaw(qint64 id) const;
    QCoro::Task<QByteArray> ticketImage(qint64 messageId) const;
    // sub: the credential of the subscription the ticket is about ("" for none).
    QCoro::Task<Ticket> ticketCreate(QString subject, QString body, QString category,
                                     std::optional<QByteArray> image, QString sub) const;
    QCoro::Task<Ticket> ticketReply(qint64 id, QString body, std::optional<QByteArray> image) const;
    QCoro::Task<Ticket> ticketRate(qint64 id, qint64 rating, QString note) const;
    QCoro::Task<Ticket> ticketClose(qint64 id) const;
    QCoro::Task<RefInfo> refInfo(QString hw) const;
    QCoro::Task<RefInfo> refApply(QString code, QString hw) const;

    // Readers of a ticket.list answer: the tickets, and the tips per category.
    static QList<Ticket> ticketsFrom(const json& data);
    static TicketTips tipsFrom(const json& data);

private:
    struct Request {
        HttpMethod method = HttpMethod::Post;
        json fields; // POST: the action's fields; GET: {"action": name}
    };

    static QStringList basesFor(const QString& base);
    static QCoro::Task<json> _send(QString base, Request request, Timeout timeout);
    static QCoro::Task<json> _sendOnce(QString candidate, Request request, Timeout timeout);

    QString _base;
};

} // namespace tirvex
