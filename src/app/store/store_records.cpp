// Typed store access: the cached payload, sign-in information, rule set and inbox as records.
#include "store/store.h"

namespace tirvex {

// Both Payload overloads store payload.raw, the map the record was decoded from, so a later
// payload() decodes exactly what was saved.
void Store::saveLogin(const QString& credential, const Payload& payload) { saveLogin(credential, payload.raw); }

void Store::savePayload(const Payload& payload) { savePayload(payload.raw); }

std::optional<Payload> Store::payload() const {
    auto raw = payloadJson();
    if (!raw)
        return std::nullopt;
    try {
        // payloadJson has already rejected a missing value, non-JSON text and an object without
        // "service"; fromJson then checks the rest, and any RecordError reads as absent.
        return Payload::fromJson(std::move(*raw));
    } catch (const RecordError&) {
        return std::nullopt; // a damaged cache reads as absent; the next save overwrites it
    }
}

std::optional<LoginInfo> Store::info() const {
    const auto raw = infoJson();
    if (!raw)
        return std::nullopt;
    try {
        return LoginInfo::fromJson(*raw);
    } catch (const RecordError&) {
        return std::nullopt;
    }
}

void Store::setInfo(const LoginInfo& info) { setInfo(info.raw); }

// Bypass::active and Bypass::sync call this, so a stored rule set that no longer decodes reads as
// absent and counts as missing, which makes sync fetch it again.
std::optional<BypassData> Store::bypassData() const {
    const auto raw = bypassDataJson();
    if (!raw)
        return std::nullopt;
    try {
        return BypassData::fromJson(*raw);
    } catch (const RecordError&) {
        return std::nullopt;
    }
}

void Store::setBypassData(const BypassData& data) { setBypassDataJson(data.toJson()); }

// One message that fails to decode empties the whole list rather than leaving a partial inbox;
// hidden messages were already dropped by inboxJson.
QList<AppMessage> Store::inbox() const {
    QList<AppMessage> out;
    try {
        for (const json& m : inboxJson())
            out.append(AppMessage::fromJson(m));
    } catch (const RecordError&) {
        return {};
    }
    return out;
}

void Store::setInbox(const QList<AppMessage>& messages) {
    QList<json> stored;
    // Only the first kInboxMax are converted: given 45 messages, messages 0..29 are stored and the
    // other 15 are dropped.
    for (qsizetype i = 0; i < messages.size() && i < kInboxMax; ++i)
        stored.append(messages[i].toJson());
    setInboxJson(stored);
}

} // namespace tirvex
