// The preference store: typed getters and setters per key over a QSettings file.
#include "store/store.h"
#include "store/settings_format.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <algorithm>

namespace tirvex {

namespace {

// Read and write for the owner only. open applies this before the first write, and commit applies
// it again after each successful save.
constexpr QFileDevice::Permissions kOwnerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;

QString k(const char* key) { return QString::fromLatin1(key); }

// Parses without exceptions. Malformed text yields a discarded value, and valid JSON that is not
// an object, such as an array or a number, is refused too, so both give nullopt.
std::optional<Store::json> parseObject(const QString& text) {
    const QByteArray utf8 = text.toUtf8();
    Store::json doc = Store::json::parse(utf8.constBegin(), utf8.constEnd(), nullptr, false);
    if (!doc.is_object())
        return std::nullopt;
    return doc;
}

// Compact output with no indentation; invalid UTF-8 inside strings is replaced rather than making
// dump throw.
QString dump(const Store::json& value) {
    return QString::fromStdString(value.dump(-1, ' ', false, Store::json::error_handler_t::replace));
}

} // namespace

// The generic configuration location is used, so the path does not include the application name.
QString Store::defaultPath() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/TirvexVPN/preferences.json");
}

// The folder and an empty file are created first, because an empty file reads as no values and can
// be restricted before QSettings writes the credential. Failures here are not reported; they show
// up later as a save error in commit.
std::unique_ptr<Store> Store::open(const QString& path) {
    // The file holds the credential: create it readable by its owner only before anything is written.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    if (!file.exists() && file.open(QIODevice::WriteOnly))
        file.close();
    QFile::setPermissions(path, kOwnerOnly);
    return std::unique_ptr<Store>(new Store(path));
}

Store::Store(const QString& path) : _settings(std::make_unique<QSettings>(path, preferenceFormat())) {}

Store::~Store() = default;

QString Store::path() const { return _settings->fileName(); }

// ---- raw typed access -------------------------------------------------------------------------

std::optional<QString> Store::textAt(const QString& key) const {
    // Strict by type: a number or list stored under a text key gives nullopt, with no conversion.
    const QVariant v = _settings->value(key);
    if (v.typeId() != QMetaType::QString)
        return std::nullopt;
    return v.toString();
}

// Values put during this run keep the QVariant type they were given, while values read from the
// file arrive as qint64, so all four integer types are accepted.
std::optional<qint64> Store::integer(const char* key) const {
    const QVariant v = _settings->value(k(key));
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
        return v.toLongLong();
    default:
        return std::nullopt;
    }
}

std::optional<bool> Store::flag(const char* key) const {
    const QVariant v = _settings->value(k(key));
    if (v.typeId() != QMetaType::Bool)
        return std::nullopt;
    return v.toBool();
}

std::optional<QStringList> Store::list(const char* key) const {
    const QVariant v = _settings->value(k(key));
    if (v.typeId() != QMetaType::QStringList)
        return std::nullopt;
    return v.toStringList();
}

bool Store::contains(const QString& key) const { return _settings->contains(key); }

QStringList Store::keys() const { return _settings->allKeys(); }

// Text that is missing, is not text, or is not a JSON object gives nullopt in every case.
std::optional<Store::json> Store::jsonObjectAt(const QString& key) const {
    const auto t = textAt(key);
    return t ? parseObject(*t) : std::nullopt;
}

// This changes only the in-memory QSettings values, so each setter follows it with commit to reach
// the file. valueChanged fires even when the value is unchanged.
void Store::put(const QString& key, const QVariant& value) {
    _settings->setValue(key, value);
    emit valueChanged(key);
}

// Returns early on an absent key so that valueChanged is not emitted for nothing.
void Store::remove(const QString& key) {
    if (!_settings->contains(key))
        return;
    _settings->remove(key);
    emit valueChanged(key);
}

// Throws StoreError when sync leaves any status other than NoError, and then skips the permission
// step. Callers that must go on, like the info refresh at start-up, catch it.
void Store::commit() {
    _settings->sync();
    if (_settings->status() != QSettings::NoError)
        throw StoreError("the preferences could not be saved to " + path().toStdString());
    QFile::setPermissions(path(), kOwnerOnly);
}

// ---- sign-in and payload ----------------------------------------------------------------------

bool Store::loggedIn() const {
    // An empty stored credential counts as signed out, just like a missing one.
    const auto c = credential();
    return c && !c->isEmpty();
}

std::optional<QString> Store::credential() const { return text(Key::credential); }

// There are two commits. The credential is saved first, so if the payload save then throws, the
// credential stays on disk without a payload.
void Store::saveLogin(const QString& credential, const json& payloadRaw) {
    put(k(Key::credential), credential);
    commit();
    savePayload(payloadRaw);
}

void Store::savePayload(const json& payloadRaw) {
    // The timestamp is stored in milliseconds since the epoch, which updatedAt reads back.
    put(k(Key::payload), dump(payloadRaw));
    put(k(Key::payloadAt), QDateTime::currentMSecsSinceEpoch());
    commit();
}

std::optional<Store::json> Store::payloadJson() const {
    auto doc = jsonObjectAt(k(Key::payload));
    if (!doc)
        return std::nullopt;
    // A payload counts only when it is an object whose service member is itself an object;
    // anything else reads as none.
    const auto service = doc->find("service");
    if (service == doc->end() || !service->is_object())
        return std::nullopt;
    return doc;
}

std::optional<QDateTime> Store::updatedAt() const {
    const auto ms = integer(Key::payloadAt);
    if (!ms)
        return std::nullopt;
    return QDateTime::fromMSecsSinceEpoch(*ms).toLocalTime();
}

void Store::logout() {
    // Clears the sign-in, payload, timestamp, server choice and pending order. The language,
    // sign-in information, sort, bypass, inbox, tickets and counters stay.
    for (const char* key : {Key::credential, Key::payload, Key::payloadAt, Key::selectedServer, Key::pendingOrder})
        remove(k(key));
    commit();
}

void Store::wipe() {
    // Removes every key except panelBase. allKeys returns a list by value, so removing keys inside
    // the loop does not disturb the iteration.
    for (const QString& key : _settings->allKeys())
        if (key != k(Key::panelBase))
            remove(key);
    commit();
}

// ---- sign-in information and language ---------------------------------------------------------

std::optional<Store::json> Store::infoJson() const { return jsonObjectAt(k(Key::infoCache)); }

void Store::setInfo(const json& infoRaw) {
    put(k(Key::infoCache), dump(infoRaw));
    commit();
}

std::optional<QString> Store::lang() const { return text(Key::lang); }

void Store::setLang(const QString& lang) {
    put(k(Key::lang), lang);
    commit();
}

// Always returns the build-time default; no stored key is read, panelBase included.
QString Store::baseUrl() const { return QStringLiteral(TIRVEX_DEFAULT_PANEL_URL); }

// ---- choices ----------------------------------------------------------------------------------

std::optional<QString> Store::selectedServer() const { return text(Key::selectedServer); }

// nullopt removes the key rather than storing empty text, so selectedServer then reads as nullopt.
void Store::setSelectedServer(const std::optional<QString>& id) {
    if (id)
        put(k(Key::selectedServer), *id);
    else
        remove(k(Key::selectedServer));
    commit();
}

QString Store::serverSort() const { return text(Key::serverSort).value_or(QStringLiteral("default")); }

void Store::setServerSort(const QString& value) {
    put(k(Key::serverSort), value);
    commit();
}

std::optional<bool> Store::bypassOn() const { return flag(Key::bypassOn); }

void Store::setBypassOn(bool value) {
    put(k(Key::bypassOn), value);
    commit();
}

std::optional<Store::json> Store::bypassDataJson() const { return jsonObjectAt(k(Key::bypassData)); }

void Store::setBypassDataJson(const json& data) {
    put(k(Key::bypassData), dump(data));
    commit();
}

std::optional<QString> Store::pendingOrder() const { return text(Key::pendingOrder); }

void Store::setPendingOrder(const std::optional<QString>& code) {
    if (code)
        put(k(Key::pendingOrder), *code);
    else
        remove(k(Key::pendingOrder));
    commit();
}

// ---- inbox ------------------------------------------------------------------------------------

QList<Store::json> Store::inboxJson() const {
    // A missing inbox reads as an empty JSON array, and text that does not parse as an array also
    // gives an empty list.
    const QByteArray utf8 = text(Key::inbox).value_or(QStringLiteral("[]")).toUtf8();
    const json doc = json::parse(utf8.constBegin(), utf8.constEnd(), nullptr, false);
    if (!doc.is_array())
        return {};
    const QStringList hiddenList = inboxHidden();
    const QSet<QString> hidden(hiddenList.begin(), hiddenList.end());
    QList<json> out;
    for (const json& m : doc) {
        // A single non-object entry empties the whole result, not just that entry.
        if (!m.is_object())
            return {}; // a damaged list reads as empty
        const auto key = m.find("key");
        // The hide key is the text of key. A missing or null key gives an empty string, a string
        // is taken as is, and anything else becomes its JSON text, so a numeric key 7 is matched
        // by the hidden entry "7".
        const QString keyText = key == m.end()            ? QString()
                                : key->is_string()        ? QString::fromStdString(key->get<std::string>())
                                : key->is_null()          ? QString()
                                                          : QString::fromStdString(key->dump());
        if (!hidden.contains(keyText))
            out.append(m);
    }
    return out;
}

void Store::setInboxJson(const QList<json>& messages) {
    json list = json::array();
    // Only the first kInboxMax messages are kept; later ones are dropped before saving.
    for (qsizetype i = 0; i < messages.size() && i < kInboxMax; ++i)
        list.push_back(messages[i]);
    put(k(Key::inbox), dump(list));
    commit();
}

QStringList Store::inboxHidden() const { return list(Key::inboxHidden).value_or(QStringList{}); }

QStringList Store::inboxRead() const { return list(Key::inboxRead).value_or(QStringList{}); }

void Store::hideInbox(const QStringList& keys) { updateKeySet(Key::inboxHidden, keys, kInboxHiddenMax); }

void Store::markInboxRead(const QStringList& keys) { updateKeySet(Key::inboxRead, keys, kInboxReadMax); }

// The union of the stored keys and the new ones, in insertion order, then reversed and cut to the cap.
void Store::updateKeySet(const char* key, const QStringList& add, int cap) {
    // With a cap of 2: stored [a, b] plus [b, c] gives [a, b, c], which is reversed to [c, b, a]
    // and then cut to [c, b].
    QStringList ordered = list(key).value_or(QStringList{});
    QSet<QString> seen(ordered.begin(), ordered.end());
    for (const QString& s : add)
        if (!seen.contains(s)) {
            seen.insert(s);
            ordered.append(s);
        }
    std::reverse(ordered.begin(), ordered.end());
    if (ordered.size() > cap)
        ordered.resize(cap);
    put(k(key), ordered);
    commit();
}

// ---- tickets ----------------------------------------------------------------------------------

std::optional<Store::json> Store::ticketsCache() const { return jsonObjectAt(k(Key::ticketsCache)); }

void Store::setTicketsCache(const json& map) {
    put(k(Key::ticketsCache), dump(map));
    commit();
}

std::optional<Store::json> Store::ticketCache(qint64 id) const {
    return jsonObjectAt(k(Key::ticketPrefix) + QString::number(id));
}

QStringList Store::ticketIds() const { return list(Key::ticketIds).value_or(QStringList{}); }

// The given id goes to the front, followed by the stored ids in order, skipping copies of it and
// entries that do not read as integers after trimming. For example, stored ["5", " 4", "x"] with
// id 9 gives [9, 5, 4].
void Store::setTicketCache(qint64 id, const json& map) {
    const QString prefix = k(Key::ticketPrefix);
    put(prefix + QString::number(id), dump(map));
    QList<qint64> ids{id};
    for (const QString& s : ticketIds()) {
        bool ok = false;
        const qint64 other = s.trimmed().toLongLong(&ok);
        if (ok && other != id)
            ids.append(other);
    }
    // Ids beyond kTicketIdsMax lose their cached ticket before the id list is cut, so no cache
    // entry outlives its id.
    for (qsizetype i = kTicketIdsMax; i < ids.size(); ++i)
        remove(prefix + QString::number(ids[i]));
    QStringList kept;
    for (qsizetype i = 0; i < ids.size() && i < kTicketIdsMax; ++i)
        kept.append(QString::number(ids[i]));
    put(k(Key::ticketIds), kept);
    commit();
}

// ---- counters ---------------------------------------------------------------------------------

qint64 Store::connectCount() const { return integer(Key::connCount).value_or(0); }

void Store::addConnectCount() {
    // Counting stops at kConnCountMax, so this method never raises the stored value above it.
    if (connectCount() < kConnCountMax) {
        put(k(Key::connCount), connectCount() + 1);
        commit();
    }
}

qint64 Store::rateAsked() const { return integer(Key::rateAsked).value_or(0); }

void Store::setRateAsked(qint64 n) {
    put(k(Key::rateAsked), n);
    commit();
}

qint64 Store::rateAskedAt() const { return integer(Key::rateAskedAt).value_or(0); }

void Store::setRateAskedAt(qint64 n) {
    put(k(Key::rateAskedAt), n);
    commit();
}

bool Store::rateDone() const { return flag(Key::rateDone).value_or(false); }

// This is only ever set to true here, and wipe is the only store method that removes it.
void Store::setRateDone() {
    put(k(Key::rateDone), true);
    commit();
}

bool Store::refPromptDone() const { return flag(Key::refPromptDone).value_or(false); }

void Store::setRefPromptDone() {
    put(k(Key::refPromptDone), true);
    commit();
}

} // namespace tirvex
