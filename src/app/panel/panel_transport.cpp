// PanelApi's transport: base normalisation, candidate bases, the request forms and the envelope.
#include "i18n/tr.h"
#include "panel/panel_api.h"
#include "panel/panel_config.h"
#include "panel/panel_reading.h"
#include "store/store.h"

#include <QHash>
#include <QRegularExpression>
#include <optional>

namespace tirvex {

namespace {

using json = nlohmann::ordered_json;

// Configured base -> the candidate that last gave a valid answer for it; for the process only.
QHash<QString, QString>& working() {
    // The map is a function-local static, so it is built on first use and shared by every PanelApi
    // in the process. It is keyed by the configured base, not by the candidate, and only
    // forgetWorkingBases empties it.
    static QHash<QString, QString> map;
    return map;
}

// When no candidate has answered for this base yet, the configured base itself is used, so apiUrl
// and fileUrl give an address even before the first call.
QString workingOr(const QString& base) { return working().value(base, base); }

// Nesting deeper than this is refused before parsing: nothing the panel sends comes close, and
// it keeps recursive readers of the document safe.
constexpr int kMaxDepth = 512;

// Counts bracket depth without parsing. Brackets inside strings are skipped by tracking quotes and
// backslash escapes, so the body {"a":"[[["} reaches depth 1. Only the upper limit is checked
// here; json::parse judges malformed text afterwards.
bool nestingWithin(const QByteArray& body, int limit) {
    int depth = 0;
    bool inString = false;
    bool escaped = false;
    for (const char c : body) {
        if (inString) {
            if (escaped)
                escaped = false;
            else if (c == '\\')
                escaped = true;
            else if (c == '"')
                inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            // Stops at the first opener past the limit: with a limit of 512, the 513th nested
            // opener refuses the whole body without scanning the rest.
            if (++depth > limit)
                return false;
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    // An empty body also passes here; json::parse then discards it as not JSON.
    return true;
}

// A missing key and a null value both give the fallback. Any other value, string or not, is
// rendered by panelread::textForm.
QString textOr(const json& envelope, const char* key, const QString& fallback) {
    auto it = envelope.find(key);
    if (it == envelope.end() || it->is_null())
        return fallback;
    return panelread::textForm(*it);
}

// Key and value are percent-encoded separately, so an '&' or '=' inside either cannot split the
// pair.
QByteArray queryPart(const QString& key, const QString& value) {
    return QUrl::toPercentEncoding(key) + '=' + QUrl::toPercentEncoding(value);
}

} // namespace

// The store's URL goes through panelBaseOverride first, and the result is then normalised like any
// other base.
PanelApi PanelApi::forStore(const Store& store) {
    return PanelApi(normalizeBase(panelBaseOverride(store.baseUrl())));
}

QString PanelApi::defaultBase() {
    return normalizeBase(panelBaseOverride(QStringLiteral(TIRVEX_DEFAULT_PANEL_URL)));
}

QString PanelApi::normalizeBase(const QString& text) {
    static const QRegularExpression scheme(QStringLiteral("^https?://"),
                                           QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression endpoint(QStringLiteral("/api/app\\.php.*$"),
                                             QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression shortLink(QStringLiteral("/s\\.php.*$"),
                                              QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression queryOrFragment(QStringLiteral("[?#].*$"));
    static const QRegularExpression trailingSlashes(QStringLiteral("/+$"));
    QString s = text.trimmed();
    if (s.isEmpty())
        return s;
    if (!scheme.match(s).hasMatch())
        s.prepend(QStringLiteral("https://"));
    for (const QRegularExpression* re : {&endpoint, &shortLink, &queryOrFragment, &trailingSlashes}) {
        const QRegularExpressionMatch m = re->match(s);
        if (m.hasMatch())
            s.remove(m.capturedStart(), m.capturedLength());
    }
    return s;
}

// Candidates come in this order: the remembered working base, the configured base, then the
// configured base plus "/sub". removeDuplicates keeps the first occurrence, so a remembered
// "base/sub" is tried once, at the front. The list always holds at least the base itself.
QStringList PanelApi::basesFor(const QString& base) {
    QStringList list;
    if (auto it = working().constFind(base); it != working().constEnd())
        list.append(*it);
    list.append(base);
    // The suffix test ignores case, so a base already ending in "/SUB" gets no second "/sub".
    if (!base.toLower().endsWith(QLatin1String("/sub")))
        list.append(base + QStringLiteral("/sub"));
    list.removeDuplicates();
    return list;
}

// After a call that succeeded on "base/sub", this gives "base/sub/api/app.php" even though _base
// is still "base".
QString PanelApi::apiUrl() const { return workingOr(_base) + QStringLiteral("/api/app.php"); }

QString PanelApi::fileUrl(const QString& path) const { return workingOr(_base) + QLatin1Char('/') + path; }

// After clearing, the next _send tries the configured base first again.
void PanelApi::forgetWorkingBases() { working().clear(); }

QCoro::Task<json> PanelApi::_post(json fields, Timeout timeout) const {
    // The fields are moved into the Request, which _send reuses unchanged for every candidate.
    return _send(_base, Request{HttpMethod::Post, std::move(fields)}, timeout);
}

QCoro::Task<json> PanelApi::_get(QString action, Timeout timeout) const {
    json fields = json::object();
    fields["action"] = action.toStdString();
    // A GET carries only the action, plus the device fields that _sendOnce adds; no other
    // arguments travel this way.
    return _send(_base, Request{HttpMethod::Get, std::move(fields)}, timeout);
}

// Static coroutine. base and request are taken by value, so they stay alive across the awaits.
QCoro::Task<json> PanelApi::_send(QString base, Request request, Timeout timeout) {
    const QStringList candidates = basesFor(base);
    std::optional<ApiException> lastBadResponse;
    for (const QString& candidate : candidates) {
        try {
            // Candidates are tried one at a time; the next is tried only after the previous one
            // has failed with a bad response.
            json data = co_await _sendOnce(candidate, request, timeout);
            // A candidate is remembered only after _sendOnce has returned data, which it does only
            // for an envelope with success true and a data object.
            working().insert(base, candidate);
            co_return data;
        } catch (const ApiException& e) {
            // Only an answer that is not the panel's JSON suggests a wrong address; every other
            // failure ends the call here.
            if (e.code() != QLatin1String(ApiException::kBadResponse))
                throw;
            // Only the latest bad-response error is kept, and that is the one rethrown when every
            // candidate failed this way.
            lastBadResponse = e;
        }
    }
    // Each loop pass either returns, rethrows or stores an error, and the list is never empty. So
    // here the optional always holds a value.
    throw *lastBadResponse;
}

QCoro::Task<json> PanelApi::_sendOnce(QString candidate, Request request, Timeout timeout) {
    QUrl url(candidate + QStringLiteral("/api/app.php"));
    QByteArray body;
    if (request.method == HttpMethod::Get) {
        // A GET query is "action=<action>" followed by "&key=value" for each device field, all
        // already encoded by queryPart.
        QByteArray query = queryPart(QStringLiteral("action"), panelread::text(request.fields, "action"));
        for (const auto& [key, value] : device())
            query += '&' + queryPart(key, value);
        url.setQuery(QString::fromLatin1(query), QUrl::StrictMode);
    } else {
        // Device fields first; an action field of the same name takes the device field's place.
        json merged = json::object();
        // ordered_json keeps insertion order, so device keys come first in the body. An action
        // field with the same name overwrites the value in place, keeping that position.
        for (const auto& [key, value] : device())
            merged[key.toStdString()] = value.toStdString();
        for (auto it = request.fields.begin(); it != request.fields.end(); ++it)
            merged[it.key()] = it.value();
        // The body is dumped compact (indent -1). Invalid UTF-8 inside strings is replaced rather
        // than making dump throw.
        body = QByteArray::fromStdString(merged.dump(-1, ' ', false, json::error_handler_t::replace));
    }

    const HttpAnswer answer = co_await panelExchange(request.method, url, body, timeout);

    // Checked before parsing, so a deeply nested answer is refused as a bad response, and _send
    // then moves on to the next candidate.
    if (!nestingWithin(answer.body, kMaxDepth))
        throwBadResponse(answer.status);
    // With exceptions off, malformed text comes back as a discarded value instead of throwing.
    // Non-object JSON such as an array is also treated as a bad response.
    json envelope = json::parse(answer.body.cbegin(), answer.body.cend(), nullptr, false);
    if (envelope.is_discarded() || !envelope.is_object())
        throwBadResponse(answer.status);
    // The HTTP status does not matter once the body is a JSON object: the envelope decides.
    if (auto ok = envelope.find("success"); ok != envelope.end() && ok->is_boolean() && ok->get<bool>()) {
        // success must be the boolean true. A string "true" or the number 1 goes to the error
        // branch below.
        auto data = envelope.find("data");
        if (data == envelope.end() || !data->is_object())
            throw PanelDataError("panel answer: success without a data object");
        // The data object is moved out of the local envelope, which is not used again.
        co_return std::move(*data);
    }
    // The code defaults to "error" and the message to a fixed text, which goes through tr. _send
    // tries another candidate only when this code equals kBadResponse; otherwise it ends the call
    // with this error.
    throw ApiException(textOr(envelope, "code", QStringLiteral("error")),
                       tirvex::tr(textOr(envelope, "message", QStringLiteral("خطای نامشخص"))));
}

QCoro::Task<json> PanelApi::call(QString action, json arguments) const {
    const Timeout timeout = timeoutFor(action);
    // "info" alone goes by GET and ignores arguments. Every other action is POSTed.
    if (action == QLatin1String("info"))
        co_return co_await _get(action, timeout);
    json fields = json::object();
    fields["action"] = action.toStdString();
    // Arguments are copied after "action", so an argument named "action" replaces it.
    for (auto it = arguments.begin(); it != arguments.end(); ++it)
        fields[it.key()] = it.value();
    co_return co_await _post(std::move(fields), timeout);
}

PanelApi::Timeout PanelApi::timeoutFor(const QString& action) {
    using namespace std::chrono_literals;
    static const QHash<QString, Timeout> own{
        {QStringLiteral("live"), 45s},         {QStringLiteral("stamp"), 15s},
        {QStringLiteral("order.receipt"), 90s}, {QStringLiteral("wallet"), 30s},
        {QStringLiteral("ticket.image"), 60s},  {QStringLiteral("ticket.create"), 90s},
        {QStringLiteral("ticket.reply"), 90s},
    };
    // Any action not in the table, for example "plans", gets kDefaultTimeout.
    return own.value(action, kDefaultTimeout);
}

} // namespace tirvex
