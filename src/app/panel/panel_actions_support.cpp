// PanelApi: support tickets and the referral scheme.
#include "panel/action_fields.h"
#include "panel/panel_api.h"
#include "panel/panel_reading.h"

namespace tirvex {

using json = nlohmann::ordered_json;
using namespace std::chrono_literals;

namespace {

// Requires data.ticket to be an object; otherwise PanelDataError is raised from panelread::object.
Ticket ticketOf(const json& data) { return Ticket::fromJson(panelread::object(data, "ticket")); }

} // namespace

// An absent or null "tickets" member reads as no tickets. An element that is not an object raises
// PanelDataError, so one bad entry fails the whole list.
QList<Ticket> PanelApi::ticketsFrom(const json& data) {
    QList<Ticket> out;
    for (const json& t : panelread::list(data, "tickets")) {
        if (!t.is_object())
            throw PanelDataError("panel answer: a ticket that is not an object");
        out.append(Ticket::fromJson(t));
    }
    return out;
}

// Builds category → texts pairs in the answer's own key order, which ordered_json keeps. For
// example {"tips": {"billing": ["a", 2, null]}} gives ("billing", ["a", "2", ""]) through
// textForm.
TicketTips PanelApi::tipsFrom(const json& data) {
    TicketTips tips;
    // find is only called on an object; a non-object answer, a missing "tips" or a null value all
    // give empty tips rather than an error.
    auto it = data.is_object() ? data.find("tips") : data.end();
    if (!data.is_object() || it == data.end() || it->is_null())
        return tips;
    if (!it->is_object())
        throw PanelDataError("panel answer: \"tips\" is not an object");
    for (auto t = it->begin(); t != it->end(); ++t) {
        if (!t.value().is_array())
            throw PanelDataError("panel answer: the tips of \"" + t.key() + "\" are not a list");
        QStringList texts;
        for (const json& v : t.value())
            texts.append(panelread::textForm(v));
        tips.emplace_back(QString::fromStdString(t.key()), texts);
    }
    return tips;
}

QCoro::Task<TicketList> PanelApi::tickets() const {
    json data = co_await _post(fields::action("ticket.list"));
    TicketList out;
    out.tickets = ticketsFrom(data);
    out.tips = tipsFrom(data);
    // The raw answer is moved in only after both readers have parsed it; moving it earlier would
    // leave them reading an emptied value.
    out.raw = std::move(data);
    co_return out;
}

QCoro::Task<json> PanelApi::ticketRaw(qint64 id) const {
    json f = fields::action("ticket.get");
    f["id"] = id;
    const json data = co_await _post(std::move(f));
    // Returns a copy of data.ticket; a missing or non-object ticket raises PanelDataError.
    co_return panelread::object(data, "ticket");
}

QCoro::Task<QByteArray> PanelApi::ticketImage(qint64 messageId) const {
    json f = fields::action("ticket.image");
    f["mid"] = messageId;
    // A 60 s wait instead of the 25 s default for the image answer.
    const json data = co_await _post(std::move(f), 60s);
    const QString encoded = panelread::text(data, "data");
    // An absent, null or empty "data" member yields an empty byte array, not an error.
    if (encoded.isEmpty())
        co_return QByteArray();
    // With AbortOnBase64DecodingErrors, any invalid character fails the decode instead of being
    // skipped, so a damaged image raises rather than returning partial bytes.
    auto decoded = QByteArray::fromBase64Encoding(encoded.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded)
        throw PanelDataError("panel answer: the image is not valid Base64");
    co_return *decoded;
}

QCoro::Task<Ticket> PanelApi::ticketCreate(QString subject, QString body, QString category,
                                           std::optional<QByteArray> image, QString sub) const {
    json f = fields::action("ticket.create");
    fields::put(f, "subject", subject);
    fields::put(f, "body", body);
    fields::put(f, "category", category);
    fields::putIfNonEmpty(f, "sub", sub);
    // The image member is left out entirely when there is no picture.
    if (image)
        f["image"] = fields::base64(*image);
    const json data = co_await _post(std::move(f), 90s);
    co_return ticketOf(data);
}

QCoro::Task<Ticket> PanelApi::ticketReply(qint64 id, QString body, std::optional<QByteArray> image) const {
    json f = fields::action("ticket.reply");
    f["id"] = id;
    fields::put(f, "body", body);
    if (image)
        f["image"] = fields::base64(*image);
    const json data = co_await _post(std::move(f), 90s);
    co_return ticketOf(data);
}

QCoro::Task<Ticket> PanelApi::ticketRate(qint64 id, qint64 rating, QString note) const {
    json f = fields::action("ticket.rate");
    f["id"] = id;
    f["rating"] = rating;
    fields::put(f, "note", note);
    const json data = co_await _post(std::move(f));
    co_return ticketOf(data);
}

QCoro::Task<Ticket> PanelApi::ticketClose(qint64 id) const {
    json f = fields::action("ticket.close");
    f["id"] = id;
    const json data = co_await _post(std::move(f));
    co_return ticketOf(data);
}

// Both referral calls send the hw value and read the whole data object as RefInfo.
QCoro::Task<RefInfo> PanelApi::refInfo(QString hw) const {
    json f = fields::action("ref.info");
    fields::put(f, "hw", hw);
    const json data = co_await _post(std::move(f));
    co_return RefInfo::fromJson(data);
}

QCoro::Task<RefInfo> PanelApi::refApply(QString code, QString hw) const {
    json f = fields::action("ref.apply");
    fields::put(f, "code", code);
    fields::put(f, "hw", hw);
    const json data = co_await _post(std::move(f));
    co_return RefInfo::fromJson(data);
}

} // namespace tirvex
