// The core documents of one attempt: the sing-box document, the Xray document behind the SOCKS hop,
// WireGuard text and its endpoint, the TUN slot file, the address-release chain.
#include "support/test_util.h"
#include "tunnel/tun_release.h"
#include "tunnel/tun_slot.h"
#include "tunnel/tunnel_config.h"
#include "tunnel/wireguard.h"
#include "tunnel/xray_config.h"

#include <QElapsedTimer>
#include <QFile>
#include <QHostAddress>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <qcoro/qcorotimer.h>

namespace tirvex {
namespace {

using json = nlohmann::ordered_json;

ConfigContext context() {
    return ConfigContext{TunAdapter::forSlot(1), QStringLiteral("s3cr3t"), SocksCredentials{"u", "p"},
                         {QStringLiteral("tirvex-core"), QStringLiteral("tirvex-xray")}};
}

// Only protocol and config vary between tests; the id is fixed. With protocol "wireguard" the
// config text is read as WireGuard text, and any other protocol here goes through the share-link
// path.
VpnServer server(const QString& protocol, const QString& config) {
    VpnServer s;
    s.id = QStringLiteral("7");
    s.protocol = protocol;
    s.config = config;
    return s;
}

// Clean reference text for the WireGuard tests. It has no MTU, so the expected endpoint carries
// the default 1280. Its DNS line appears nowhere in the endpoint. The Address list splits on
// commas into two entries, and PersistentKeepalive 15 becomes persistent_keepalive_interval 15.
const char* kWireGuard = "[Interface]\n"
                         "PrivateKey = cHJpdmF0ZQ==\n"
                         "Address = 10.7.0.2/32, fd00::2/128\n"
                         "DNS = 1.1.1.1\n"
                         "\n"
                         "[Peer]\n"
                         "PublicKey = cHVibGlj\n"
                         "PresharedKey = cHNr\n"
                         "AllowedIPs = 0.0.0.0/0, ::/0\n"
                         "Endpoint = wg.example.com:51821\n"
                         "PersistentKeepalive = 15\n";

TEST(Configs, ShareLinkWithoutBypassGivesSocksHopAndFourRouteRules) {
    const CoreDocuments docs =
        configs(server("vless", "vless://id@h.example.com:443?type=ws"), std::nullopt, std::nullopt, context());
    // Comparing dump() text checks key order as well as values, because ordered_json keeps keys in
    // insertion order.
    EXPECT_EQ(
        docs.singBox.dump(),
        R"({"log":{"level":"warn","timestamp":true},)"
        R"("dns":{"servers":[{"tag":"remote","address":"https://1.1.1.1/dns-query","detour":"proxy"},{"tag":"local","address":"local","detour":"direct"}],)"
        R"("rules":[{"outbound":"any","server":"local"}],"final":"remote","strategy":"ipv4_only"},)"
        R"("inbounds":[{"type":"tun","tag":"tun-in","interface_name":"TirvexVPN-2","address":["172.29.183.5/30"],"mtu":1500,"auto_route":true,"strict_route":true,"stack":"mixed"}],)"
        R"("outbounds":[{"type":"socks","tag":"proxy","server":"127.0.0.1","server_port":10808,"version":"5","username":"u","password":"p"},{"type":"direct","tag":"direct"}],)"
        R"("route":{"auto_detect_interface":true,"rules":[{"action":"sniff"},{"protocol":"dns","action":"hijack-dns"},)"
        R"({"process_name":["tirvex-core","tirvex-xray"],"outbound":"direct"},{"ip_is_private":true,"outbound":"direct"}],"final":"proxy"},)"
        R"("experimental":{"clash_api":{"external_controller":"127.0.0.1:19090","secret":"s3cr3t"}}})");
    ASSERT_TRUE(docs.xray);
    // The port 10808 and the u/p account must match the sing-box socks outbound, or the hop
    // between the two cores would be refused.
    EXPECT_EQ((*docs.xray)["inbounds"].dump(),
              R"([{"tag":"socks-in","protocol":"socks","listen":"127.0.0.1","port":10808,)"
              R"("settings":{"udp":true,"auth":"password","accounts":[{"user":"u","pass":"p"}]},)"
              R"("sniffing":{"enabled":true,"destOverride":["http","tls","quic"]}}])");
    // No bypass lists gives AsIs with an empty rule list. The port-53 rule that the standalone
    // Xray document carries is absent here.
    EXPECT_EQ((*docs.xray)["routing"].dump(), R"({"domainStrategy":"AsIs","rules":[]})");
    // The rest of the Xray document is the one the link gives.
    json expected = buildXrayDocument(QStringLiteral("vless://id@h.example.com:443?type=ws"), {}, {});
    // Only outbounds and policy are compared with the link-only document, because configs replaces
    // that document's inbounds and routing.
    EXPECT_EQ((*docs.xray)["outbounds"], expected["outbounds"]);
    EXPECT_EQ((*docs.xray)["policy"], expected["policy"]);
}

TEST(Configs, BypassDomainsAreNormalisedForSingBoxOnly) {
    BypassData bypass;
    // The list mixes both prefixes, a leading dot, a regexp and an empty entry, so one case shows
    // what each side of the split keeps.
    bypass.domains = {"domain:example.com", "full:a.example.org", ".example.net", "regexp:.*ads.*", ""};
    bypass.cidrs = {"10.0.0.0/8", "192.168.0.0/16"};
    bypass.packages = {"com.some.app"};
    const CoreDocuments docs = configs(server("trojan", "trojan://s@h.example.com:443"), bypass, std::nullopt, context());

    const json suffixes = {"example.com", "a.example.org", "example.net"};
    // sing-box gets only suffixes: prefixes and a leading dot are stripped, and the regexp and
    // empty entries are dropped, so ".example.net" becomes "example.net". The fixed "any → local"
    // rule stays first.
    EXPECT_EQ(docs.singBox["dns"]["rules"].dump(),
              R"([{"outbound":"any","server":"local"},{"domain_suffix":["example.com","a.example.org","example.net"],"server":"local"}])");
    const json& rules = docs.singBox["route"]["rules"];
    // Six rules: the last two carry the CIDRs, then the domain suffixes, in that order, both sent
    // direct.
    ASSERT_EQ(rules.size(), 6u);
    EXPECT_EQ(rules[4].dump(), R"({"ip_cidr":["10.0.0.0/8","192.168.0.0/16"],"outbound":"direct"})");
    EXPECT_EQ(rules[5].dump(), R"({"domain_suffix":["example.com","a.example.org","example.net"],"outbound":"direct"})");

    ASSERT_TRUE(docs.xray);
    // Xray receives the domain list exactly as given, regexp and empty string included. The domain
    // rule comes before the IP rule, and with lists present the strategy becomes IPIfNonMatch.
    EXPECT_EQ((*docs.xray)["routing"].dump(),
              R"({"domainStrategy":"IPIfNonMatch","rules":[)"
              R"({"type":"field","domain":["domain:example.com","full:a.example.org",".example.net","regexp:.*ads.*",""],"outboundTag":"direct"},)"
              R"({"type":"field","ip":["10.0.0.0/8","192.168.0.0/16"],"outboundTag":"direct"}]})");
}

TEST(Configs, DomainSuffixes) {
    // Worked cases: "domain:.x.com" loses only its prefix and keeps the dot, and "..z.com" loses
    // one dot. "full:full:y.com" still holds a colon after one prefix is stripped, so it is
    // dropped like "keyword:ads".
    EXPECT_EQ(domainSuffixes({"domain:.x.com", "full:full:y.com", "..z.com", "keyword:ads", "a.com"}),
              (QStringList{".x.com", ".z.com", "a.com"}));
    // Entries that become empty after stripping ("domain:", ".", "full:") are dropped, not kept as
    // empty suffixes.
    EXPECT_EQ(domainSuffixes({"domain:", ".", "full:"}), QStringList());
}

TEST(Configs, WireGuardGivesEndpointAndNoXray) {
    const CoreDocuments docs = configs(server("wireguard", kWireGuard), std::nullopt, QStringLiteral("203.0.113.9"), context());
    EXPECT_FALSE(docs.xray);
    // WireGuard needs no Xray and no SOCKS hop. Only the direct outbound stays, and the endpoint
    // takes the proxy tag that the route's final points to.
    EXPECT_EQ(docs.singBox["outbounds"].dump(), R"([{"type":"direct","tag":"direct"}])");
    EXPECT_EQ(docs.singBox["endpoints"].dump(),
              R"([{"type":"wireguard","tag":"proxy","mtu":1280,"address":["10.7.0.2/32","fd00::2/128"],"private_key":"cHJpdmF0ZQ==",)"
              R"("peers":[{"address":"203.0.113.9","port":51821,"public_key":"cHVibGlj","pre_shared_key":"cHNr",)"
              R"("allowed_ips":["0.0.0.0/0","::/0"],"persistent_keepalive_interval":15}]}])");
    std::vector<std::string> keys;
    for (const auto& [key, value] : docs.singBox.items())
        keys.push_back(key);
    // The endpoints key must sit between outbounds and route in the written document.
    EXPECT_EQ(keys, (std::vector<std::string>{"log", "dns", "inbounds", "outbounds", "endpoints", "route", "experimental"}));
}

TEST(Configs, BadInputRaises) {
    EXPECT_THROW(configs(server("vless", "vless://nothing"), std::nullopt, std::nullopt, context()), XrayConfigException);
    // Both input paths report problems with the same exception type: a link without host and port,
    // and WireGuard text that is only an [Interface] header.
    EXPECT_THROW(configs(server("wireguard", "[Interface]\n"), std::nullopt, std::nullopt, context()), XrayConfigException);
}

TEST(WireGuard, MessyTextReadsLikeCleanText) {
    // The text carries CRLF endings, upper and lower case section and key names, spaces around
    // '=', a trailing comma in Address, a line without '=' and indented '#' comments. The whole
    // endpoint must equal the one from the clean text.
    const QString messy = QStringLiteral("# exported\r\n"
                                         "  [INTERFACE]  \r\n"
                                         "privatekey=cHJpdmF0ZQ==\r\n"
                                         "ADDRESS   =   10.7.0.2/32 ,fd00::2/128,\r\n"
                                         "junk line without equals\r\n"
                                         "dns = 1.1.1.1\r\n"
                                         "\r\n"
                                         "[peer]\r\n"
                                         "  # a comment\r\n"
                                         "PUBLICKEY = cHVibGlj\r\n"
                                         "presharedKey= cHNr\r\n"
                                         "AllowedIps =0.0.0.0/0,::/0\r\n"
                                         "ENDPOINT = wg.example.com:51821\r\n"
                                         "persistentkeepalive = 15\r\n");
    EXPECT_EQ(wireguardEndpoint(messy, std::nullopt), wireguardEndpoint(QString::fromUtf8(kWireGuard), std::nullopt));
    // With no resolved address the peer address is the Endpoint host name as written.
    EXPECT_EQ(wireguardEndpoint(messy, std::nullopt)["peers"][0]["address"], "wg.example.com");
}

TEST(WireGuard, IncompleteTextIsRejected) {
    // Every incomplete input gives this one message, whatever part is missing.
    const QString incomplete = QStringLiteral("کانفیگ وایرگارد ناقص است.");
    const char* cases[] = {
        "[Interface]\nPrivateKey = k\n[Peer]\nPublicKey = p\nEndpoint = wg.example.com\n", // no port
        "[Interface]\nPrivateKey = k\n[Peer]\nPublicKey = p\nEndpoint = :51820\n",         // nothing before ":"
        "[Interface]\nPrivateKey = k\n[Peer]\nPublicKey = p\n",                            // no endpoint
        "[Interface]\nAddress = 10.0.0.2/32\n[Peer]\nPublicKey = p\nEndpoint = h:1\n",     // no private key
        "[Interface]\nPrivateKey = k\n[Peer]\nEndpoint = h:1\n",                           // no public key
        "[Interface]\nPrivateKey = k\n[Peers]\nPublicKey = p\nEndpoint = h:1\n",           // not the peer section
        "",
    };
    for (const char* text : cases) {
        try {
            wireguardEndpoint(QString::fromUtf8(text), std::nullopt);
            ADD_FAILURE() << "accepted " << text;
        } catch (const XrayConfigException& e) {
            EXPECT_EQ(e.message(), incomplete) << text;
        }
    }
}

TEST(WireGuard, DefaultsAndOddValues) {
    struct Case {
        const char* text;
        const char* endpoint;
    };
    const Case cases[] = {
        {"PrivateKey = k\n[Peer]\nPublicKey = p\nEndpoint = [2001:db8::1]:51820\n",
         R"({"type":"wireguard","tag":"proxy","mtu":1280,"address":[],"private_key":"k","peers":[{"address":"2001:db8::1","port":51820,"public_key":"p","allowed_ips":["0.0.0.0/0"]}]})"},
        {"[Interface]\nPrivateKey = k\nMTU = 1420\n[Peer]\nPublicKey = p\nEndpoint = h:port\nAllowedIPs = , \nPersistentKeepalive = often\n",
         R"({"type":"wireguard","tag":"proxy","mtu":1420,"address":[],"private_key":"k","peers":[{"address":"h","port":51820,"public_key":"p","allowed_ips":["0.0.0.0/0"],"persistent_keepalive_interval":25}]})"},
        {"[Interface]\nPrivateKey = k\nMTU = big\n[Peer]\nPublicKey = old\nEndpoint = a:1\n[Peer]\nPublicKey = p\nEndpoint = b:2\n",
         R"({"type":"wireguard","tag":"proxy","mtu":1280,"address":[],"private_key":"k","peers":[{"address":"b","port":2,"public_key":"p","allowed_ips":["0.0.0.0/0"]}]})"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(wireguardEndpoint(QString::fromUtf8(c.text), std::nullopt).dump(), c.endpoint) << c.text;
}

TEST(WireGuard, HostToResolve) {
    struct Case {
        const char* text;
        std::optional<QString> host;
    };
    // A name is returned only for a host that needs DNS. IPv4 and bracketed IPv6 literals give
    // nullopt, and so do an Endpoint without a port and text without any Endpoint. Brackets around
    // a name are removed.
    const Case cases[] = {
        {"[Peer]\nEndpoint = wg.example.com:51820\n", QStringLiteral("wg.example.com")},
        {"  endpoint=  [wg.example.com]:1  \r\n", QStringLiteral("wg.example.com")},
        {"[Peer]\nEndpoint = 203.0.113.9:51820\n", std::nullopt},
        {"[Peer]\nEndpoint = [2001:db8::1]:51820\n", std::nullopt},
        {"[Peer]\nEndpoint = wg.example.com\n", std::nullopt},
        {"[Peer]\nPublicKey = p\n", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(wgHostToResolve(QString::fromUtf8(c.text)), c.host) << c.text;
}

TEST(WireGuard, ResolvesThroughTheSystemResolver) {
    // waitFor drives the coroutine to completion. The test uses the machine's real resolver, so
    // "localhost" must come back as some loopback address.
    const auto local = QCoro::waitFor(resolveWgHost(QStringLiteral("[Peer]\nEndpoint = localhost:51820\n")));
    ASSERT_TRUE(local);
    EXPECT_TRUE(QHostAddress(*local).isLoopback()) << local->toStdString();
    EXPECT_FALSE(QCoro::waitFor(resolveWgHost(QStringLiteral("Endpoint = 127.0.0.1:51820"))));
    // An IP literal has nothing to resolve, and a name under .invalid fails to resolve; both yield
    // nullopt.
    EXPECT_FALSE(QCoro::waitFor(resolveWgHost(QStringLiteral("Endpoint = no-such-host.invalid:51820"))));
}

TEST(TunSlot, ReadsAdvancesAndStores) {
    QTemporaryDir dir;
    struct Case {
        std::optional<QByteArray> file;
        int slot;
    };
    // The stored number is brought into 0..3 for the four adapters, so "7" gives 3 and "-1" gives
    // 3. Whitespace around a number is trimmed. A missing, non-numeric, empty or overflowing value
    // gives 0.
    const Case cases[] = {{std::nullopt, 0}, {"7", 3}, {" 2\n", 2}, {"-1", 3}, {"x", 0}, {"", 0}, {"99999999999999999999", 0}};
    for (const Case& c : cases) {
        // The file is removed before each case so that one case's content cannot leak into the
        // next.
        QFile::remove(dir.filePath("tun.slot"));
        if (c.file) {
            QFile f(dir.filePath("tun.slot"));
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(*c.file);
        }
        TunSlot slot(dir.path());
        EXPECT_EQ(slot.slot(), c.slot) << (c.file ? c.file->toStdString() : "missing");
    }

    QFile f(dir.filePath("tun.slot"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write("7");
    f.close();
    TunSlot slot(dir.path());
    EXPECT_EQ(slot.tunName(), "TirvexVPN-4");
    EXPECT_EQ(slot.tunIp(), "172.29.183.13");
    // Advancing from 3 wraps to slot 0, which has no numeric suffix, and writes "0" back to the
    // file.
    slot.nextSlot();
    EXPECT_EQ(slot.tunName(), "TirvexVPN");
    EXPECT_EQ(slot.tunIp(), "172.29.183.1");
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), "0");
    f.close();
    slot.nextSlot();
    // A fresh TunSlot reads the value stored by the earlier nextSlot, so the second advance (0 →
    // 1) persists.
    EXPECT_EQ(TunSlot(dir.path()).slot(), 1); // the choice survives a restart
}

TEST(TunSlot, UnwritableFolderStillAdvancesInMemory) {
    // Reading the missing folder falls back to 0. Both advances still count in memory even though
    // nothing can be written.
    TunSlot slot(QStringLiteral("/proc/no-such-folder"));
    EXPECT_EQ(slot.slot(), 0);
    slot.nextSlot();
    slot.nextSlot();
    EXPECT_EQ(slot.slot(), 2);
    EXPECT_EQ(slot.adapter().name, "TirvexVPN-3");
    // The four adapter addresses step by 4 from .1, one per /30 block.
    EXPECT_EQ(TunAdapter::allAddresses(),
              (QStringList{"172.29.183.1", "172.29.183.5", "172.29.183.9", "172.29.183.13"}));
}

TEST(SocksCredentials, AreFreshRandomHex) {
    const SocksCredentials a = SocksCredentials::generate();
    const SocksCredentials b = SocksCredentials::generate();
    for (const QString& text : {a.user, a.pass, b.user, b.pass}) {
        // Each value is 32 lowercase hex characters. secureHex(n) gives 2n characters, so 3 gives
        // 6. The inequality checks rely on random values not colliding.
        EXPECT_EQ(text.size(), 32);
        EXPECT_TRUE(QRegularExpression(QStringLiteral("^[0-9a-f]{32}$")).match(text).hasMatch()) << text.toStdString();
    }
    EXPECT_NE(a.user, a.pass);
    EXPECT_NE(a.user, b.user);
    EXPECT_EQ(secureHex(3).size(), 6);
}

// A releaser whose runs end only when the test says so.
struct FakeReleaser {
    // The log the tests compare: "start N" with the number of addresses handed in, then "end".
    QStringList events;
    // Count of jobs currently between start and end.
    int running = 0;
    // How long a normal job takes before it ends.
    int finishAfterMs = 150;
    // When set, the job sleeps an hour first, so only the chain's own time limit can end the wait.
    bool hang = false;
    // When set, the job throws after logging "end", so the log proves the job ran to its last
    // step.
    bool fail = false;
};

// The job handed to TunAddressRelease. The chain passes the four TUN addresses, which the log
// shows as "start 4".
QCoro::Task<> fakeRelease(FakeReleaser* fake, QStringList addresses) {
    fake->events << QStringLiteral("start %1").arg(addresses.size());
    ++fake->running;
    if (fake->hang)
        co_await QCoro::sleepFor(std::chrono::hours(1));
    co_await QCoro::sleepFor(std::chrono::milliseconds(fake->finishAfterMs));
    --fake->running;
    fake->events << QStringLiteral("end");
    if (fake->fail)
        throw std::runtime_error("release failed");
}

TEST(TunAddressRelease, JobsRunOneAfterAnother) {
    FakeReleaser fake;
    // The lambda captures fake by reference, so fake must outlive the chain; both live in this
    // test's scope.
    TunAddressRelease chain([&fake](QStringList addresses) { return fakeRelease(&fake, addresses); });
    EXPECT_FALSE(chain.pending());
    // Two requests are made at once. The expected log has start/end/start/end rather than two
    // starts, so the second job begins only after the first ends.
    chain.freeTunAddresses();
    chain.freeTunAddresses();
    EXPECT_TRUE(chain.pending());
    QCoro::waitFor(chain.waitPending());
    EXPECT_FALSE(chain.pending());
    EXPECT_EQ(fake.events, (QStringList{"start 4", "end", "start 4", "end"}));
}

TEST(TunAddressRelease, FailuresAreIgnoredAndAStuckReleaseDoesNotBlockTheChain) {
    FakeReleaser fake;
    fake.hang = true;
    // The second argument caps each job at 200 ms.
    TunAddressRelease chain([&fake](QStringList addresses) { return fakeRelease(&fake, addresses); },
                            std::chrono::milliseconds(200));
    QElapsedTimer clock;
    clock.start();
    chain.freeTunAddresses();
    QCoro::waitFor(chain.waitPending());
    // The hung job is abandoned at the 200 ms limit. The chain is no longer pending long before
    // the hour-long sleep ends; 190 allows for timer slack.
    EXPECT_GE(clock.elapsed(), 190);
    EXPECT_LT(clock.elapsed(), 5000);
    EXPECT_FALSE(chain.pending());

    fake.hang = false;
    // A throwing job must still leave the chain idle, with no exception escaping waitPending.
    fake.fail = true;
    chain.freeTunAddresses();
    QCoro::waitFor(chain.waitPending());
    EXPECT_FALSE(chain.pending());
    EXPECT_EQ(fake.events.last(), "end");
}

} // namespace
} // namespace tirvex
