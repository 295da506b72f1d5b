// Store: every value that survives a restart, typed, over the per-user preference file.
#pragma once

#include <QDateTime>
#include <QObject>
#include <QSet>
#include <QSettings>
#include <QString>
#include <QStringList>
#include "records/app_message.h"
#include "records/bypass_data.h"
#include "records/login_info.h"
#include "records/payload.h"
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <stdexcept>

namespace tirvex {

// A write that could not be persisted (disk full, no permission).
class StoreError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class Store : public QObject {
    Q_OBJECT

public:
    using json = nlohmann::ordered_json;

    // Keys of the preference file.
    struct Key {
        static constexpr const char* credential = "credential";
        static constexpr const char* payload = "payload";
        static constexpr const char* payloadAt = "payload_at";
        static constexpr const char* selectedServer = "selected_server";
        static constexpr const char* pendingOrder = "pending_order";
        static constexpr const char* infoCache = "info_cache";
        static constexpr const char* lang = "lang";
        static constexpr const char* bypassOn = "bypass_on";
        static constexpr const char* bypassData = "bypass_data";
        static constexpr const char* inbox = "inbox";
        static constexpr const char* inboxHidden = "inbox_hidden";
        static constexpr const char* inboxRead = "inbox_read";
        static constexpr const char* ticketsCache = "tickets_cache";
        static constexpr const char* ticketPrefix = "ticket_";
        static constexpr const char* ticketIds = "ticket_ids";
        static constexpr const char* serverSort = "server_sort";
        static constexpr const char* connCount = "conn_count";
        static constexpr const char* rateAsked = "rate_asked";
        static constexpr const char* rateAskedAt = "rate_asked_at";
        static constexpr const char* rateDone = "rate_done";
        static constexpr const char* refPromptDone = "ref_prompt_done";
        static constexpr const char* panelBase = "panel_base";
    };

    static constexpr int kInboxMax = 30;
    static constexpr int kInboxHiddenMax = 300;
    static constexpr int kInboxReadMax = 200;
    static constexpr int kTicketIdsMax = 20;
    static constexpr qint64 kConnCountMax = 1000;

    // The preference file of this user: <config folder>/TirvexVPN/preferences.json.
    static QString defaultPath();
    // Opens (creating when needed, readable by the owner only) the preference file.
    static std::unique_ptr<Store> open(const QString& path = defaultPath());
    ~Store() override;

    QString path() const;

    // Sign-in and payload.
    bool loggedIn() const;
    std::optional<QString> credential() const;
    void saveLogin(const QString& credential, const json& payloadRaw);
    void savePayload(const json& payloadRaw);
    // The same, writing the raw map the payload was built from.
    void saveLogin(const QString& credential, const Payload& payload);
    void savePayload(const Payload& payload);
    // The cached payload as a record; absent when missing, not decodable or not a valid payload.
    std::optional<Payload> payload() const;
    // The cached payload object; absent when missing, not JSON, or without a "service" object.
    std::optional<json> payloadJson() const;
    std::optional<QDateTime> updatedAt() const;
    void logout();
    void wipe();

    // Sign-in information and language.
    std::optional<json> infoJson() const;
    void setInfo(const json& infoRaw);
    // The cached sign-in information as a record; absent when missing or not decodable.
    std::optional<LoginInfo> info() const;
    void setInfo(const LoginInfo& info);
    std::optional<QString> lang() const;
    void setLang(const QString& lang);
    // The built-in default panel address.
    QString baseUrl() const;

    // Choices.
    std::optional<QString> selectedServer() const;
    void setSelectedServer(const std::optional<QString>& id);
    QString serverSort() const;
    void setServerSort(const QString& value);
    std::optional<bool> bypassOn() const;
    void setBypassOn(bool value);
    std::optional<json> bypassDataJson() const;
    void setBypassDataJson(const json& data);
    // The stored split-tunnelling rule set; absent when missing or not decodable.
    std::optional<BypassData> bypassData() const;
    void setBypassData(const BypassData& data);
    std::optional<QString> pendingOrder() const;
    void setPendingOrder(const std::optional<QString>& code);

    // Inbox: the stored messages (absent reads as []), minus the hidden ones; any failure gives [].
    QList<json> inboxJson() const;
    // Stores the first 30 messages given, each already in its stored form.
    void setInboxJson(const QList<json>& messages);
    // The stored inbox as records, minus the hidden ones; any failure gives the empty list.
    QList<AppMessage> inbox() const;
    // Stores the first 30 messages given, each as AppMessage::toJson.
    void setInbox(const QList<AppMessage>& messages);
    QStringList inboxHidden() const;
    QStringList inboxRead() const;
    void hideInbox(const QStringList& keys);
    void markInboxRead(const QStringList& keys);

    // Tickets.
    std::optional<json> ticketsCache() const;
    void setTicketsCache(const json& map);
    std::optional<json> ticketCache(qint64 id) const;
    void setTicketCache(qint64 id, const json& map);
    QStringList ticketIds() const;

    // Counters.
    qint64 connectCount() const;
    void addConnectCount();
    qint64 rateAsked() const;
    void setRateAsked(qint64 n);
    qint64 rateAskedAt() const;
    void setRateAskedAt(qint64 n);
    bool rateDone() const;
    void setRateDone();
    bool refPromptDone() const;
    void setRefPromptDone();

    // Typed access to raw keys, for the getters above and for tests. A value of another kind
    // reads as absent.
    std::optional<QString> text(const char* key) const { return textAt(QString::fromLatin1(key)); }
    std::optional<QString> textAt(const QString& key) const;
    std::optional<qint64> integer(const char* key) const;
    std::optional<bool> flag(const char* key) const;
    std::optional<QStringList> list(const char* key) const;
    bool contains(const QString& key) const;
    QStringList keys() const;

signals:
    // A value changed (key given); lets views that show stored values follow them.
    void valueChanged(const QString& key);

private:
    explicit Store(const QString& path);
    std::optional<json> jsonObjectAt(const QString& key) const;
    void put(const QString& key, const QVariant& value);
    void remove(const QString& key);
    void commit();
    void updateKeySet(const char* key, const QStringList& add, int cap);

    std::unique_ptr<QSettings> _settings;
};

} // namespace tirvex
