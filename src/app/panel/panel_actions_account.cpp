// PanelApi: account and service actions.
#include "i18n/i18n.h"
#include "panel/action_fields.h"
#include "panel/panel_api.h"
#include "panel/panel_reading.h"

namespace tirvex {

using json = nlohmann::ordered_json;
using namespace std::chrono_literals;

QCoro::Task<LoginInfo> PanelApi::info() const {
    // info is the only GET here; every other action is a POST whose fields begin with action.
    const json data = co_await _get(QStringLiteral("info"), timeoutFor(QStringLiteral("info")));
    co_return LoginInfo::fromJson(data);
}

QCoro::Task<Payload> PanelApi::service(QString credential, bool login) const {
    json f = fields::action("service");
    fields::put(f, "credential", credential);
    if (login)
        f["login"] = true;
    const json data = co_await _post(std::move(f));
    co_return Payload::fromJson(data);
}

QCoro::Task<LiveInfo> PanelApi::live(std::optional<QString> credential) const {
    json f = fields::action("live");
    fields::putIf(f, "credential", credential);
    // live allows 45 s; actions without an explicit timeout leave it to _post.
    const json data = co_await _post(std::move(f), 45s);
    co_return LiveInfo::fromJson(data);
}

QCoro::Task<QString> PanelApi::stamp(std::optional<QString> credential) const {
    json f = fields::action("stamp");
    fields::putIf(f, "credential", credential);
    const json data = co_await _post(std::move(f), 15s);
    auto it = data.find("stamp");
    // A missing or null stamp returns the text "null"; any other value is turned into text by
    // textForm.
    if (it == data.end() || it->is_null())
        co_return QStringLiteral("null");
    co_return panelread::textForm(*it);
}

QCoro::Task<json> PanelApi::report(QString credential, qint64 rx, qint64 tx, QString server) const {
    json f = fields::action("report");
    fields::put(f, "credential", credential);
    f["rx"] = rx;
    f["tx"] = tx;
    fields::put(f, "server", server);
    // report hands back the panel's raw answer, unparsed.
    co_return co_await _post(std::move(f));
}

QCoro::Task<SignIn> PanelApi::trial() const {
    const json data = co_await _post(fields::action("trial"));
    // The credential is read from the same answer the payload is parsed from.
    co_return SignIn{panelread::text(data, "credential"), Payload::fromJson(data)};
}

QCoro::Task<std::optional<SignIn>> PanelApi::restore() const {
    json data;
    try {
        // When the panel answers with the code "nothing", data stays null and the next check turns
        // that into nullopt. Any other error propagates.
        data = co_await _post(fields::action("restore"));
    } catch (const ApiException& e) {
        // "nothing": no earlier account exists for this device; that is an answer, not a failure.
        if (e.code() != QLatin1String("nothing"))
            throw;
    }
    if (data.is_null())
        co_return std::nullopt;
    co_return SignIn{panelread::text(data, "credential"), Payload::fromJson(data)};
}

QCoro::Task<BypassData> PanelApi::bypass() const {
    const json data = co_await _post(fields::action("bypass"));
    co_return BypassData::fromJson(data);
}

QCoro::Task<DeviceList> PanelApi::devices(QString credential, std::optional<QString> removeId) const {
    // When removeId is given, the device.kick action removes that device. Both actions answer with
    // the same max and devices shape.
    json f = fields::action(removeId ? "device.kick" : "devices");
    fields::put(f, "credential", credential);
    fields::putIf(f, "id", removeId);
    const json data = co_await _post(std::move(f));
    DeviceList out;
    out.max = panelread::integer(data, "max");
    // One entry that is not an object throws PanelDataError, and the whole list is lost.
    for (const json& d : panelread::list(data, "devices")) {
        if (!d.is_object())
            throw PanelDataError("panel answer: a device that is not an object");
        out.devices.append(AppDevice::fromJson(d));
    }
    co_return out;
}

QCoro::Task<QList<UsageDay>> PanelApi::usage(QString credential) const {
    json f = fields::action("usage");
    fields::put(f, "credential", credential);
    const json data = co_await _post(std::move(f));
    QList<UsageDay> days;
    for (const json& d : panelread::list(data, "days")) {
        if (!d.is_object())
            throw PanelDataError("panel answer: a usage day that is not an object");
        days.append(UsageDay::fromJson(d));
    }
    co_return days;
}

QCoro::Task<QString> PanelApi::legal(QString doc) const {
    json f = fields::action("legal");
    fields::put(f, "doc", doc);
    // lang is sent only under English; under Persian the key is left out.
    if (I18n::instance().english())
        f["lang"] = "en";
    const json data = co_await _post(std::move(f));
    co_return panelread::text(data, "text");
}

QCoro::Task<json> PanelApi::review(qint64 stars, QString note) const {
    json f = fields::action("review");
    // stars is passed on exactly as given, with no range check here.
    f["stars"] = stars;
    fields::put(f, "note", note);
    co_return co_await _post(std::move(f));
}

QCoro::Task<json> PanelApi::forget(std::optional<QString> credential) const {
    json f = fields::action("forget");
    // The credential is sent only when one is given.
    fields::putIf(f, "credential", credential);
    co_return co_await _post(std::move(f));
}

} // namespace tirvex
