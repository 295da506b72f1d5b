// The store's typed access to cached records: round trips, and damaged values reading as absent.
#include "store/store.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace tirvex;

namespace {

// Each test gets its own temporary directory, so the preference file starts absent and every
// getter starts out empty.
class StoreRecords : public ::testing::Test {
protected:
    QTemporaryDir dir;
    // Member order matters here: dir is initialised before path and path before the store opens
    // it, following declaration order.
    QString path = dir.filePath(QStringLiteral("preferences.json"));
    std::unique_ptr<Store> store = Store::open(path);

    // Replaces the preference file by one holding only `key` = text, then reopens the store.
    void putText(const char* key, const char* text) {
        // The store is released before the file is rewritten and reopened afterwards, so the next
        // reads come from the new contents.
        store.reset();
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        // The value is stored as a JSON string, so the text reaches the store unchanged even when
        // it is not valid JSON.
        f.write(QByteArray::fromStdString(Json{{key, text}}.dump()));
        f.close();
        store = Store::open(path);
    }
};

// saveLogin stores the credential, sets updatedAt and caches the payload. Reading it back rebuilds
// the payload with raw unchanged, keeping members the typed fields skip, such as login_mode.
TEST_F(StoreRecords, PayloadRoundTripKeepsTheRawMap) {
    EXPECT_FALSE(store->payload());
    const Payload p = Payload::fromJson(Json::parse(
        R"({"service": {"name": "S"}, "servers": [{"id": "a"}], "login_mode": "kept", "rev": "r"})"));
    store->saveLogin(QStringLiteral("CODE"), p);
    EXPECT_EQ(store->credential(), QStringLiteral("CODE"));
    EXPECT_TRUE(store->updatedAt());
    const auto back = store->payload();
    ASSERT_TRUE(back);
    EXPECT_EQ(back->raw, p.raw);
    EXPECT_EQ(back->service.name, "S");
    ASSERT_EQ(back->servers.size(), 1);

    // savePayload replaces the cached payload, here with a merged one whose service name is "T".
    const Payload next = p.withLive(LiveInfo::fromJson(Json::parse(R"({"service": {"name": "T"}})")));
    store->savePayload(next);
    EXPECT_EQ(store->payload()->service.name, "T");
}

// Any stored text that fails JSON parsing or Payload::fromJson makes payload() give none instead
// of throwing.
TEST_F(StoreRecords, DamagedPayloadsReadAsAbsent) {
    for (const char* text : {
             R"({"rev": "r", "servers": []})",                // valid JSON, no service object
             R"({"service": "active"})",                     // service of the wrong kind
             R"({"service": {}, "servers": {"id": "a"}})",    // a list that is not a list
             R"({"service": {}, "app": {"emails": 5}})",      // a wrong member deep inside
             R"([1, 2])", R"({"service": {)", "",             // not an object, cut off, empty
         }) {
        putText(Store::Key::payload, text);
        EXPECT_FALSE(store->payload()) << text;
    }
}

// info() behaves like payload(): a round trip keeps raw, and a langs member that breaks the list
// rule makes it read as none.
TEST_F(StoreRecords, InfoRoundTripAndDamage) {
    EXPECT_FALSE(store->info());
    const LoginInfo info = LoginInfo::fromJson(Json::parse(R"({"langs": ["fa", "en"], "plan_names_en": {"a": "b"}})"));
    store->setInfo(info);
    const auto back = store->info();
    ASSERT_TRUE(back);
    EXPECT_TRUE(back->offersEnglish());
    EXPECT_EQ(back->raw, info.raw);
    putText(Store::Key::infoCache, R"({"langs": "en"})");
    EXPECT_FALSE(store->info());
}

TEST_F(StoreRecords, BypassDataRoundTripAndDamage) {
    EXPECT_FALSE(store->bypassData());
    BypassData data = BypassData::fromJson(Json::parse(R"({"domains": ["ir"], "cidrs": ["1.2.3.0/24"], "rev": "9"})"));
    store->setBypassData(data);
    const auto back = store->bypassData();
    ASSERT_TRUE(back);
    EXPECT_EQ(back->domains, QStringList{"ir"});
    EXPECT_EQ(back->cidrs, QStringList{"1.2.3.0/24"});
    EXPECT_EQ(back->rev, "9");
    // setBypassData writes the full record in a fixed member order and adds the packages list,
    // which is empty because the source had none.
    EXPECT_EQ(*store->text(Store::Key::bypassData), R"({"domains":["ir"],"cidrs":["1.2.3.0/24"],"packages":[],"rev":"9"})");
    putText(Store::Key::bypassData, R"({"cidrs": {"a": 1}})");
    EXPECT_FALSE(store->bypassData());
}

// Of the 45 messages set, only the first 30 are kept; hiding keys "0" and "5" then leaves 28,
// running from "1" to "29".
TEST_F(StoreRecords, InboxKeepsTheFirstThirtyAndDropsHiddenOnes) {
    QList<AppMessage> messages;
    for (int i = 0; i < 45; ++i)
        messages.append(AppMessage{QString::number(i), QStringLiteral("t"), QStringLiteral("b"), i});
    store->setInbox(messages);
    store->hideInbox({QStringLiteral("0"), QStringLiteral("5")});
    const QList<AppMessage> inbox = store->inbox();
    ASSERT_EQ(inbox.size(), 28);
    EXPECT_EQ(inbox.first().key, "1");
    EXPECT_EQ(inbox.last().key, "29");
    EXPECT_EQ(inbox.last().at, 29);
}

// An inbox that is not a JSON list of objects reads as empty as a whole. Objects missing members
// still read, so key 7 gives "7" and at "100" gives 100.
TEST_F(StoreRecords, DamagedInboxReadsEmpty) {
    EXPECT_TRUE(store->inbox().isEmpty());
    for (const char* text : {R"({"key": "a"})", R"([{"key": "a"}, 3])", R"([{"key": "a"}, [])", "[", ""}) {
        putText(Store::Key::inbox, text);
        EXPECT_TRUE(store->inbox().isEmpty()) << text;
    }
    putText(Store::Key::inbox, R"([{"key": 7, "title": "t", "at": "100"}, {}])");
    const auto inbox = store->inbox();
    ASSERT_EQ(inbox.size(), 2);
    EXPECT_EQ(inbox[0].key, "7");
    EXPECT_EQ(inbox[0].at, 100);
}

} // namespace
