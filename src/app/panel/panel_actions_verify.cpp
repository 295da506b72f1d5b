// PanelApi: SMS notifications, account recovery and e-mail binding.
#include "panel/action_fields.h"
#include "panel/panel_api.h"
#include "panel/panel_reading.h"

namespace tirvex {

using json = nlohmann::ordered_json;

namespace {

// Unlike panelread::list, arrayOfObjects raises when "subscriptions" is absent or null, or when
// any element is not an object. Missing name, credential or status members read as "".
QList<RecoveredSub> subscriptionsOf(const json& data) {
    QList<RecoveredSub> out;
    for (const json& s : panelread::arrayOfObjects(data, "subscriptions"))
        out.append(RecoveredSub{panelread::text(s, "name"), panelread::text(s, "credential"),
                                panelread::text(s, "status")});
    return out;
}

CodeWait codeWaitOf(const json& data) {
    // An absent or null wait reads 120. resent is true unless the panel sends the literal false.
    return CodeWait{panelread::integer(data, "wait").value_or(120), panelread::flagDefaultTrue(data, "resent")};
}

} // namespace

QCoro::Task<SmsStatus> PanelApi::sms(QString operation, json extra) const {
    json f = json::object();
    // The action name is built from the operation, e.g. "status" becomes "sms.status". The members
    // of extra are then copied on top; an extra that is not an object adds nothing.
    f["action"] = "sms." + operation.toStdString();
    if (extra.is_object())
        for (auto it = extra.begin(); it != extra.end(); ++it)
            f[it.key()] = it.value();
    const json data = co_await _post(std::move(f));
    co_return SmsStatus::fromJson(data);
}

QCoro::Task<SmsCode> PanelApi::smsCode(QString phone) const {
    json f = fields::action("sms.code");
    fields::put(f, "phone", phone);
    const json data = co_await _post(std::move(f));
    const CodeWait wait = codeWaitOf(data);
    auto it = data.find("phone");
    // Shows the number the panel echoes back when it sends one, else the number as entered. A
    // non-string echo is shown in its JSON text form.
    const QString shown = (it == data.end() || it->is_null()) ? phone : panelread::textForm(*it);
    co_return SmsCode{shown, wait.wait, wait.resent};
}

QCoro::Task<json> PanelApi::recoverRequest(QString email) const {
    json f = fields::action("recover.request");
    fields::put(f, "email", email);
    // The raw data object is returned unread.
    co_return co_await _post(std::move(f));
}

QCoro::Task<QList<RecoveredSub>> PanelApi::recoverVerify(QString email, QString code) const {
    json f = fields::action("recover.verify");
    fields::put(f, "email", email);
    fields::put(f, "code", code);
    const json data = co_await _post(std::move(f));
    co_return subscriptionsOf(data);
}

QCoro::Task<CodeWait> PanelApi::recoverPhoneRequest(QString phone) const {
    json f = fields::action("recover.phone.request");
    fields::put(f, "phone", phone);
    const json data = co_await _post(std::move(f));
    co_return codeWaitOf(data);
}

QCoro::Task<QList<RecoveredSub>> PanelApi::recoverPhoneVerify(QString phone, QString code) const {
    json f = fields::action("recover.phone.verify");
    fields::put(f, "phone", phone);
    fields::put(f, "code", code);
    const json data = co_await _post(std::move(f));
    co_return subscriptionsOf(data);
}

QCoro::Task<json> PanelApi::emailRequest(QString credential, QString email) const {
    json f = fields::action("email.request");
    fields::put(f, "credential", credential);
    fields::put(f, "email", email);
    co_return co_await _post(std::move(f));
}

QCoro::Task<QStringList> PanelApi::emailConfirm(QString credential, QString email, QString code) const {
    json f = fields::action("email.confirm");
    fields::put(f, "credential", credential);
    fields::put(f, "email", email);
    fields::put(f, "code", code);
    const json data = co_await _post(std::move(f));
    QStringList emails;
    // An absent or null "emails" member gives an empty list. Non-string entries are kept in their
    // JSON text form.
    for (const json& e : panelread::list(data, "emails"))
        emails.append(panelread::textForm(e));
    co_return emails;
}

} // namespace tirvex
