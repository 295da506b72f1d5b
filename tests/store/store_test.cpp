// Preference store: keys, kinds and defaults, the key-set and ticket-cache rules, sign-out and
// wipe, and a damaged backing file.
#include "store/store.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using tirvex::Store;
using json = nlohmann::ordered_json;

namespace {

// Every test works on a file one folder below the temporary directory, so the store must create
// that folder itself.
class StoreTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    QString path() const { return dir.filePath(QStringLiteral("prefs/preferences.json")); }
    std::unique_ptr<Store> open() { return Store::open(path()); }
    // Writes raw bytes over the store file. Callers reset their own Store first and open a new one
    // afterwards, so the new instance reads these bytes.
    void writeFile(const QByteArray& bytes) {
        open(); // creates the folder
        QFile f(path());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
    }
    // The smallest payload that the store keeps: as PayloadWithoutServiceObjectReadsAbsent shows,
    // service must be an object. rev lets a test tell two saved payloads apart.
    static json payload(const char* rev = "r1") { return json{{"service", {{"status", "active"}}}, {"rev", rev}}; }
};

TEST_F(StoreTest, EmptyStoreReadsDefaults) {
    auto s = open();
    EXPECT_FALSE(s->loggedIn());
    EXPECT_FALSE(s->credential());
    EXPECT_FALSE(s->payloadJson());
    EXPECT_FALSE(s->updatedAt());
    EXPECT_EQ(s->serverSort(), "default");
    EXPECT_EQ(s->connectCount(), 0);
    EXPECT_EQ(s->rateAsked(), 0);
    EXPECT_EQ(s->rateAskedAt(), 0);
    EXPECT_FALSE(s->rateDone());
    EXPECT_FALSE(s->refPromptDone());
    EXPECT_FALSE(s->bypassOn());
    EXPECT_TRUE(s->inboxJson().isEmpty());
    EXPECT_TRUE(s->inboxHidden().isEmpty());
    EXPECT_TRUE(s->ticketIds().isEmpty());
    EXPECT_EQ(s->baseUrl(), QStringLiteral(TIRVEX_DEFAULT_PANEL_URL));
    EXPECT_TRUE(s->baseUrl().startsWith("https://"));
}

TEST_F(StoreTest, FileIsReadableByOwnerOnly) {
    auto s = open();
    s->saveLogin("CODE-1", payload());
    const auto perms = QFile::permissions(path());
    EXPECT_TRUE(perms & QFileDevice::ReadOwner);
    EXPECT_FALSE(perms & (QFileDevice::ReadGroup | QFileDevice::ReadOther | QFileDevice::WriteGroup |
                          QFileDevice::WriteOther));
}

TEST_F(StoreTest, ValuesSurviveReopening) {
    {
        auto s = open();
        s->saveLogin("CODE-1", payload("r9"));
        s->setLang("en");
        s->setBypassOn(false);
        s->setServerSort("ping");
        s->addConnectCount();
        s->setRateDone();
        // A stored list comes back newest first, so hiding a and then b reads back as b, a. This
        // is the key-set rule worked through in KeySetUpdateIsReversedUnionCutToCap.
        s->hideInbox({"a", "b"});
    }
    auto s = open();
    EXPECT_EQ(s->credential(), "CODE-1");
    ASSERT_TRUE(s->payloadJson());
    EXPECT_EQ((*s->payloadJson())["rev"], "r9");
    EXPECT_TRUE(s->updatedAt());
    EXPECT_EQ(s->lang(), "en");
    EXPECT_EQ(s->bypassOn(), false);
    EXPECT_EQ(s->serverSort(), "ping");
    EXPECT_EQ(s->connectCount(), 1);
    EXPECT_TRUE(s->rateDone());
    EXPECT_EQ(s->inboxHidden(), (QStringList{"b", "a"}));
}

TEST_F(StoreTest, EmptyCredentialMeansSignedOut) {
    auto s = open();
    s->saveLogin("", payload());
    EXPECT_FALSE(s->loggedIn());
}

TEST_F(StoreTest, PayloadWithoutServiceObjectReadsAbsent) {
    auto s = open();
    // Only servers, a string service and a null service are all rejected, because none of them has
    // service as an object.
    for (const json& p : {json{{"servers", json::array()}}, json{{"service", "x"}}, json{{"service", nullptr}}}) {
        s->savePayload(p);
        EXPECT_FALSE(s->payloadJson()) << p.dump();
    }
    s->savePayload(payload());
    EXPECT_TRUE(s->payloadJson());
}

TEST_F(StoreTest, SavePayloadStampsTheTime) {
    auto s = open();
    const qint64 before = QDateTime::currentMSecsSinceEpoch();
    s->savePayload(payload());
    // payloadAt holds milliseconds since the epoch, taken between the two clock readings around
    // the save. updatedAt is the same instant as a date-time.
    const qint64 at = *s->integer(Store::Key::payloadAt);
    EXPECT_GE(at, before);
    EXPECT_LE(at, QDateTime::currentMSecsSinceEpoch());
    EXPECT_EQ(s->updatedAt()->toMSecsSinceEpoch(), at);
}

TEST_F(StoreTest, PendingOrderAndSelectedServerRemoveOnNone) {
    auto s = open();
    s->setPendingOrder(QStringLiteral("ORD-1"));
    s->setSelectedServer(QStringLiteral("7"));
    EXPECT_EQ(s->pendingOrder(), "ORD-1");
    // Setting nullopt removes the key entirely rather than storing a null.
    s->setPendingOrder(std::nullopt);
    s->setSelectedServer(std::nullopt);
    EXPECT_FALSE(s->contains("pending_order"));
    EXPECT_FALSE(s->contains("selected_server"));
}

TEST_F(StoreTest, ConnectCountStopsAtOneThousand) {
    auto s = open();
    for (int i = 0; i < 3; ++i)
        s->addConnectCount();
    EXPECT_EQ(s->connectCount(), 3);
    // Put the counter at the cap through the file, then add.
    s.reset();
    // Writing 1000 straight into the file reaches the cap without 1000 calls. Adding once more
    // leaves it at 1000.
    writeFile(R"({"conn_count": 1000})");
    s = open();
    s->addConnectCount();
    EXPECT_EQ(s->connectCount(), 1000);
}

TEST_F(StoreTest, InboxKeepsFirstThirtyAndDropsHidden) {
    auto s = open();
    QList<json> messages;
    for (int i = 0; i < 45; ++i)
        messages.append(json{{"key", "m" + std::to_string(i)}, {"title", "t"}, {"body", "b"}, {"at", i}});
    // Only the first 30 of the 45 messages are kept, in the order given.
    s->setInboxJson(messages);
    auto stored = s->inboxJson();
    ASSERT_EQ(stored.size(), 30);
    EXPECT_EQ(stored.front()["key"], "m0");
    EXPECT_EQ(stored.back()["key"], "m29");
    // Hidden keys are filtered out when the list is read. Hiding m0 and m5 leaves 28 messages,
    // with m1 now first.
    s->hideInbox({"m0", "m5"});
    stored = s->inboxJson();
    ASSERT_EQ(stored.size(), 28);
    EXPECT_EQ(stored.front()["key"], "m1");
}

TEST_F(StoreTest, DamagedInboxReadsEmpty) {
    auto s = open();
    for (const char* raw : {"not json", "{\"key\":1}", "[1,2]", "[{\"key\":\"a\"}, 3]"}) {
        s.reset();
        // The inbox is stored as JSON text inside a string value, so json(raw).dump() quotes and
        // escapes each raw case. The cases are: text that is not JSON, an object, an array of
        // numbers, and an array with one good object and one number. All of them read as empty, so
        // a single bad element empties the whole list.
        writeFile(QByteArray(R"({"inbox": )") + json(raw).dump().c_str() + "}");
        s = open();
        EXPECT_TRUE(s->inboxJson().isEmpty()) << raw;
    }
}

// One row for the key-set rule. cap is 300 for the hidden list and 200 for the read list, and the
// loop below uses it to choose which key and call to test.
struct KeySetCase {
    const char* name;
    QStringList stored;
    QStringList added;
    int cap;
    QStringList expected;
};

// The rule traced on the rows: a,b plus c,a joins to a,b,c with the duplicate dropped, then
// reverses to c,b,a. Keys 0..199 plus new join to 201 entries; reversed they read new,199,…,0, and
// cutting to 200 drops only 0.
TEST_F(StoreTest, KeySetUpdateIsReversedUnionCutToCap) {
    QStringList two_hundred;
    for (int i = 0; i < 200; ++i)
        two_hundred << QString::number(i);
    QStringList expected_read{"new"};
    for (int i = 199; i >= 1; --i)
        expected_read << QString::number(i);
    const KeySetCase cases[] = {
        {"hide: a,b + c,a", {"a", "b"}, {"c", "a"}, 300, {"c", "b", "a"}},
        {"hide: nothing stored", {}, {"x", "y"}, 300, {"y", "x"}},
        {"read: 200 stored + one new drops exactly one", two_hundred, {"new"}, 200, expected_read},
    };
    for (const auto& c : cases) {
        auto s = open();
        const char* key = c.cap == 300 ? Store::Key::inboxHidden : Store::Key::inboxRead;
        s.reset();
        json file = json::object();
        json list = json::array();
        for (const QString& k : c.stored)
            list.push_back(k.toStdString());
        file[key] = list;
        // The store is reset before the file is written, and a new one is opened right after, so
        // the update starts from exactly the listed keys.
        writeFile(QByteArray::fromStdString(file.dump()));
        s = open();
        if (c.cap == 300)
            s->hideInbox(c.added);
        else
            s->markInboxRead(c.added);
        EXPECT_EQ(c.cap == 300 ? s->inboxHidden() : s->inboxRead(), c.expected) << c.name;
    }
}

// The index keeps 20 ticket ids, newest first. Adding the 21st evicts id 1 and also removes its
// ticket_1 entry.
TEST_F(StoreTest, TwentyFirstTicketEvictsTheOldest) {
    auto s = open();
    for (int id = 1; id <= 21; ++id)
        s->setTicketCache(id, json{{"id", id}});
    const QStringList ids = s->ticketIds();
    ASSERT_EQ(ids.size(), 20);
    EXPECT_EQ(ids.front(), "21");
    EXPECT_EQ(ids.back(), "2");
    EXPECT_FALSE(s->ticketCache(1));
    EXPECT_FALSE(s->contains("ticket_1"));
    EXPECT_EQ((*s->ticketCache(2))["id"], 2);
    // Caching a ticket again moves it to the front without duplicating it.
    s->setTicketCache(5, json{{"id", 5}, {"v", 2}});
    EXPECT_EQ(s->ticketIds().front(), "5");
    EXPECT_EQ(s->ticketIds().count("5"), 1);
    EXPECT_EQ(s->ticketIds().size(), 20);
}

TEST_F(StoreTest, TicketIdsThatDoNotParseAreDropped) {
    // Ids that do not parse as integers ("x" and the empty string) are dropped. The valid ones
    // keep their stored order after the newly cached id, giving 9, 4, 7 with no reversal.
    writeFile(R"({"ticket_ids": ["4", "x", "", "7"], "ticket_4": "{}", "ticket_7": "{}"})");
    auto s = open();
    s->setTicketCache(9, json::object());
    EXPECT_EQ(s->ticketIds(), (QStringList{"9", "4", "7"}));
}

TEST_F(StoreTest, LogoutRemovesOnlyTheAccountKeys) {
    auto s = open();
    s->saveLogin("C", payload());
    s->setSelectedServer(QStringLiteral("3"));
    s->setPendingOrder(QStringLiteral("O"));
    s->setLang("en");
    s->setInfo(json{{"langs", {"fa", "en"}}});
    s->hideInbox({"k"});
    s->setTicketCache(1, json::object());
    s->setRateAsked(2);
    // Only the sign-in keys listed below go away. The language, server info, hidden inbox keys,
    // cached tickets and rating count all stay.
    s->logout();
    for (const char* k : {"credential", "payload", "payload_at", "selected_server", "pending_order"})
        EXPECT_FALSE(s->contains(QString::fromLatin1(k))) << k;
    EXPECT_EQ(s->lang(), "en");
    EXPECT_TRUE(s->infoJson());
    EXPECT_EQ(s->inboxHidden(), QStringList{"k"});
    EXPECT_TRUE(s->ticketCache(1));
    EXPECT_EQ(s->rateAsked(), 2);
}

// Everything except panel_base is removed, including keys the store does not know, and reopening
// shows the change reached the file.
TEST_F(StoreTest, WipeKeepsOnlyPanelBase) {
    writeFile(R"({"panel_base": "https://p.example", "lang": "en", "rate_asked": 3, "credential": "C",
                  "ticket_5": "{}", "unknown_key": true})");
    auto s = open();
    s->wipe();
    EXPECT_EQ(s->keys(), QStringList{"panel_base"});
    // And on disk.
    s.reset();
    s = open();
    EXPECT_EQ(s->keys(), QStringList{"panel_base"});
}

TEST_F(StoreTest, ValueOfTheWrongKindReadsAsDefault) {
    // Every value has the wrong JSON type for its key. Examples are a number for a string, a
    // string for a number or flag, the non-integer 2.5 for a count, and a list holding a number
    // where only strings are allowed.
    writeFile(R"({"credential": 5, "conn_count": "7", "rate_done": "true", "server_sort": false,
                  "inbox_hidden": "a", "bypass_on": 1, "rate_asked": 2.5, "lang": ["en"],
                  "inbox_read": ["a", 3]})");
    auto s = open();
    EXPECT_FALSE(s->loggedIn());
    EXPECT_EQ(s->connectCount(), 0);
    EXPECT_FALSE(s->rateDone());
    EXPECT_EQ(s->serverSort(), "default");
    EXPECT_TRUE(s->inboxHidden().isEmpty());
    EXPECT_FALSE(s->bypassOn());
    EXPECT_EQ(s->rateAsked(), 0);
    EXPECT_FALSE(s->lang());
    EXPECT_TRUE(s->inboxRead().isEmpty());
    // The next write replaces the damaged value.
    s->addConnectCount();
    EXPECT_EQ(s->connectCount(), 1);
}

TEST_F(StoreTest, CorruptJsonValuesReadAbsent) {
    // These values are JSON text held in strings. Each is cut off, has trailing characters, or
    // parses to the wrong kind ("[1]" for info, "null" for bypass data), so every one reads
    // absent.
    writeFile(R"({"payload": "{\"service\": {", "info_cache": "[1]", "bypass_data": "null",
                  "tickets_cache": "{}x", "ticket_3": "tru"})");
    auto s = open();
    EXPECT_FALSE(s->payloadJson());
    EXPECT_FALSE(s->infoJson());
    EXPECT_FALSE(s->bypassDataJson());
    EXPECT_FALSE(s->ticketsCache());
    EXPECT_FALSE(s->ticketCache(3));
}

TEST_F(StoreTest, DamagedFileReadsEmptyAndIsKeptAside) {
    const QByteArray full = R"({"credential": "CODE", "lang": "en", "conn_count": 4})";
    const QByteArray cases[] = {
        full.left(full.size() / 2),     // truncated mid-write
        QByteArray(),                   // empty
        QByteArray(4096, '\0'),         // NUL-filled after a crash
        QByteArray("\xff\xfe garbage"), // not text at all
        QByteArray("[1, 2, 3]"),        // JSON, but not an object
    };
    for (const QByteArray& bytes : cases) {
        // The old copy is removed so that each case checks only the bytes kept aside by its own
        // open.
        QFile::remove(path() + ".corrupt");
        writeFile(bytes);
        auto s = open();
        EXPECT_FALSE(s->loggedIn());
        EXPECT_EQ(s->connectCount(), 0);
        EXPECT_TRUE(s->keys().isEmpty());
        // Blank files are not copied aside. trimmed() removes only whitespace, so the 4096 NUL
        // bytes still count as content and must be kept.
        if (!bytes.trimmed().isEmpty()) {
            QFile kept(path() + ".corrupt");
            ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
            EXPECT_EQ(kept.readAll(), bytes);
        }
        // The store keeps working: a write lands in a sound file.
        s->saveLogin("NEW", payload());
        s.reset();
        s = open();
        EXPECT_EQ(s->credential(), "NEW");
    }
}

TEST_F(StoreTest, WriteThatCannotBePersistedThrows) {
    // The folder of the file is a regular file: nothing, not even root, can write below it.
    QFile blocker(dir.filePath("blocked"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    // The store opens even though its folder cannot exist. The failure only shows when a write
    // tries to persist.
    auto s = Store::open(dir.filePath("blocked/preferences.json"));
    EXPECT_THROW(s->setLang("en"), tirvex::StoreError);
    EXPECT_FALSE(s->loggedIn()); // reads still answer
}

} // namespace
