// Share links to Xray outbounds: the outbound written for each kind of link, and every refusal.
#include "tunnel/xray_config.h"

#include <QByteArray>
#include <gtest/gtest.h>

namespace tirvex {
namespace {

using json = nlohmann::ordered_json;

// Standard Base64 by default; callers pass URL-safe and no-padding options to test the other forms
// a link may use.
QString b64(const QByteArray& text, QByteArray::Base64Options options = QByteArray::Base64Encoding) {
    return QString::fromLatin1(text.toBase64(options));
}

QString vmessLink(const json& body, QByteArray::Base64Options options = QByteArray::Base64Encoding) {
    return QStringLiteral("vmess://") + b64(QByteArray::fromStdString(body.dump()), options);
}

struct OutboundCase {
    const char* name;
    QString link;
    // Compared as dump() text, so a wrong key order, a string in place of a number or an extra
    // default key fails the case.
    const char* outbound; // compact JSON, keys in the order they must be written
};

class OutboundTest : public ::testing::TestWithParam<OutboundCase> {};

TEST_P(OutboundTest, WritesTheOutbound) {
    // Shown by the cases: raw maps to tcp, splithttp and xhttp to xhttp with mode auto unless one
    // is given, mkcp to kcp, and gRPC mode multi to multiMode true and gun to false. extra is
    // attached only when it parses as JSON and keeps its own key order. serviceName beats path and
    // is trimmed. An http header with an empty path uses "/" and splits host on commas, trimming
    // each entry.
    const OutboundCase& c = GetParam();
    EXPECT_EQ(parseOutbound(c.link).dump(), c.outbound) << c.link.toStdString();
}

// Port and aid are strings here, yet the outbound has the numbers 443 and 0. With no scy the user
// security becomes "auto". The standard-Base64 case and the URL-safe case (no padding, with a
// #tag) share this one body.
const json kVmessFields = {{"v", "2"}, {"add", "vm.example.com"}, {"port", "443"},
                           {"id", "b831381d-6324-4d53-ad4f-8cda48b30811"}, {"aid", "0"}, {"net", "ws"},
                           {"type", "none"}, {"host", "cdn.example.com"}, {"path", "/v"}, {"tls", "tls"}};
// tls "tls" with a host gives that host as serverName; ws takes path and host from the body.
const char* kVmessOutbound =
    R"({"protocol":"vmess","settings":{"vnext":[{"address":"vm.example.com","port":443,"users":[{"id":"b831381d-6324-4d53-ad4f-8cda48b30811","alterId":0,"security":"auto"}]}]},)"
    R"("streamSettings":{"network":"ws","security":"tls","wsSettings":{"path":"/v","host":"cdn.example.com"},"tlsSettings":{"serverName":"cdn.example.com","allowInsecure":false}}})";

// Three different ss forms must yield this one outbound: the whole body in Base64, a Base64 user
// part, and a plain percent-escaped user part. The password "p@ss:word" keeps its '@' and ':' and
// the network is always written as tcp.
const char* kSsOutbound =
    R"({"protocol":"shadowsocks","settings":{"servers":[{"address":"ss.example.com","port":8388,"method":"chacha20-ietf-poly1305","password":"p@ss:word"}]},"streamSettings":{"network":"tcp"}})";

// From the cases: the scheme is matched in any case and outer spaces are ignored. The #fragment is
// dropped. vless defaults to tcp with security none, and trojan defaults to TLS. Reality fills
// fingerprint chrome and empty shortId and spiderX. xtls is written as tls. Without sni, peer or
// the first host entry names the TLS server. Otherwise the address does, unless it is an IP
// literal. A repeated query key keeps its last value, and a broken percent escape leaves the value
// raw. Blank alpn entries are dropped, and '+' is not read as a space.
INSTANTIATE_TEST_SUITE_P(
    Links, OutboundTest,
    ::testing::Values(
        OutboundCase{"VlessCapitalSchemeReality",
                     "  VLESS://uuid-1@example.com:443?security=reality&pbk=PUBKEY&sni=www.apple.com#My%20name ",
                     R"({"protocol":"vless","settings":{"vnext":[{"address":"example.com","port":443,"users":[{"id":"uuid-1","encryption":"none"}]}]},)"
                     R"("streamSettings":{"network":"tcp","security":"reality","realitySettings":{"serverName":"www.apple.com","fingerprint":"chrome","publicKey":"PUBKEY","shortId":"","spiderX":""}}})"},
        OutboundCase{"VlessRealityFull",
                     "vless://u@1.2.3.4:443?security=REALITY&pbk=K&fp=firefox&sid=ab&spx=%2Fx&pqv=PQ&flow=xtls-rprx-vision&encryption=mlkem",
                     R"({"protocol":"vless","settings":{"vnext":[{"address":"1.2.3.4","port":443,"users":[{"id":"u","encryption":"mlkem","flow":"xtls-rprx-vision"}]}]},)"
                     R"("streamSettings":{"network":"tcp","security":"reality","realitySettings":{"serverName":"","fingerprint":"firefox","publicKey":"K","shortId":"ab","spiderX":"/x","mldsa65Verify":"PQ"}}})"},
        OutboundCase{"VlessBracketedIpv6Ws", "vless://id@[2001:db8::1]:8443?type=ws",
                     R"({"protocol":"vless","settings":{"vnext":[{"address":"2001:db8::1","port":8443,"users":[{"id":"id","encryption":"none"}]}]},)"
                     R"("streamSettings":{"network":"ws","security":"none","wsSettings":{"path":"/"}}})"},
        OutboundCase{"TrojanDefaultsToTlsWithAddressAsName", "trojan://secret@example.com:443",
                     R"({"protocol":"trojan","settings":{"servers":[{"address":"example.com","port":443,"password":"secret"}]},)"
                     R"("streamSettings":{"network":"tcp","security":"tls","tlsSettings":{"serverName":"example.com","allowInsecure":false}}})"},
        OutboundCase{"TrojanIpLiteralHasNoServerName", "trojan://secret@10.0.0.7:443/",
                     R"({"protocol":"trojan","settings":{"servers":[{"address":"10.0.0.7","port":443,"password":"secret"}]},)"
                     R"("streamSettings":{"network":"tcp","security":"tls","tlsSettings":{"allowInsecure":false}}})"},
        OutboundCase{"TrojanIpv6LiteralHasNoServerName", "trojan://s@[::1]:443",
                     R"({"protocol":"trojan","settings":{"servers":[{"address":"::1","port":443,"password":"s"}]},)"
                     R"("streamSettings":{"network":"tcp","security":"tls","tlsSettings":{"allowInsecure":false}}})"},
        OutboundCase{"TrojanHostGivesServerNameAndUserKeepsAtSigns",
                     "trojan://p%40ss@word@10.0.0.7:443?host=+a.example.com+,b.example.com&insecure=1&alpn=h2,%20,http/1.1&fp=chrome",
                     R"({"protocol":"trojan","settings":{"servers":[{"address":"10.0.0.7","port":443,"password":"p@ss@word"}]},)"
                     R"("streamSettings":{"network":"tcp","security":"tls","tlsSettings":{"serverName":"+a.example.com+","allowInsecure":true,"fingerprint":"chrome","alpn":["h2","http/1.1"]}}})"},
        OutboundCase{"PeerWhenNoSni", "trojan://s@h.example.com:443?peer=p.example.com&allowInsecure=true",
                     R"({"protocol":"trojan","settings":{"servers":[{"address":"h.example.com","port":443,"password":"s"}]},)"
                     R"("streamSettings":{"network":"tcp","security":"tls","tlsSettings":{"serverName":"p.example.com","allowInsecure":true}}})"},
        OutboundCase{"XtlsIsWrittenAsTls", "vless://id@h.example.com:443?security=xtls&flow=xtls-rprx-direct",
                     R"({"protocol":"vless","settings":{"vnext":[{"address":"h.example.com","port":443,"users":[{"id":"id","encryption":"none","flow":"xtls-rprx-direct"}]}]},)"
                     R"("streamSettings":{"network":"tcp","security":"tls","tlsSettings":{"serverName":"h.example.com","allowInsecure":false}}})"},
        OutboundCase{"PercentEncodedPathIsDecoded", "vless://id@h:1?type=ws&path=%2Fws%3Fed%3D2048&host=a+b",
                     R"({"protocol":"vless","settings":{"vnext":[{"address":"h","port":1,"users":[{"id":"id","encryption":"none"}]}]},)"
                     R"("streamSettings":{"network":"ws","security":"none","wsSettings":{"path":"/ws?ed=2048","host":"a+b"}}})"},
        OutboundCase{"BrokenEscapeIsUsedRaw", "vless://id@h:1?type=httpupgrade&path=/a%zz&path=/b%2",
                     R"({"protocol":"vless","settings":{"vnext":[{"address":"h","port":1,"users":[{"id":"id","encryption":"none"}]}]},)"
                     R"("streamSettings":{"network":"httpupgrade","security":"none","httpupgradeSettings":{"path":"/b%2"}}})"},
        OutboundCase{"RawIsTcpAndHttpHeader", "vless://id@h:1?type=RAW&headerType=http&host=a.com,%20b.com&path=",
                     R"({"protocol":"vless","settings":{"vnext":[{"address":"h","port":1,"users":[{"id":"id","encryption":"none"}]}]},)"
                     R"("streamSettings":{"network":"tcp","security":"none","tcpSettings":{"header":{"type":"http","request":{"path":["/"],"headers":{"Host":["a.com","b.com"]}}}}}})"},
        OutboundCase{"HttpHeaderWithoutHost", "vless://id@h:1?headerType=http&path=/p",
                     R"({"protocol":"vless","settings":{"vnext":[{"address":"h","port":1,"users":[{"id":"id","encryption":"none"}]}]},)"
                     R"("streamSettings":{"network":"tcp","security":"none","tcpSettings":{"header":{"type":"http","request":{"path":["/p"],"headers":{}}}}}})"},
        OutboundCase{"SplithttpIsXhttpWithAutoMode", "vless://id@h:1?type=splithttp&extra=not-json",
                     R"({"protocol":"vless","settings":{"vnext":[{"address":"h","port":1,"users":[{"id":"id","encryption":"none"}]}]},)"
                     R"("streamSettings":{"network":"xhttp","security":"none","xhttpSettings":{"path":"/","mode":"auto"}}})"},
        OutboundCase{"XhttpExtraIsJson", "vless://id@h:1?type=xhttp&mode=packet-up&extra=%7B%22b%22%3A1%2C%22a%22%3A2%7D",
                     R"({"protocol":"vless","settings":{"vnext":[{"address":"h","port":1,"users":[{"id":"id","encryption":"none"}]}]},)"
                     R"("streamSettings":{"network":"xhttp","security":"none","xhttpSettings":{"path":"/","mode":"packet-up","extra":{"b":1,"a":2}}}})"},
        OutboundCase{"GrpcMultiWithAuthority", "vless://id@h:1?type=grpc&path=svc&mode=multi&authority=au",
                     R"({"protocol":"vless","settings":{"vnext":[{"address":"h","port":1,"users":[{"id":"id","encryption":"none"}]}]},)"
                     R"("streamSettings":{"network":"grpc","security":"none","grpcSettings":{"serviceName":"svc","multiMode":true,"authority":"au"}}})"},
        OutboundCase{"GrpcServiceNameWins", "vless://id@h:1?type=grpc&path=p&serviceName=%20sn%20&mode=gun",
                     R"({"protocol":"vless","settings":{"vnext":[{"address":"h","port":1,"users":[{"id":"id","encryption":"none"}]}]},)"
                     R"("streamSettings":{"network":"grpc","security":"none","grpcSettings":{"serviceName":"sn","multiMode":false}}})"},
        OutboundCase{"MkcpWithoutHeaderIsKcp", "vless://id@h:1?type=mkcp&headerType=none",
                     R"({"protocol":"vless","settings":{"vnext":[{"address":"h","port":1,"users":[{"id":"id","encryption":"none"}]}]},)"
                     R"("streamSettings":{"network":"kcp","security":"none","kcpSettings":{}}})"},
        OutboundCase{"QueryKeyWithoutValueAndLaterKeyWins", "vless://id@h:1?flow&&type=tcp&type=ws&security=none",
                     R"({"protocol":"vless","settings":{"vnext":[{"address":"h","port":1,"users":[{"id":"id","encryption":"none"}]}]},)"
                     R"("streamSettings":{"network":"ws","security":"none","wsSettings":{"path":"/"}}})"},
        OutboundCase{"VmessStandardBase64", vmessLink(kVmessFields), kVmessOutbound},
        OutboundCase{"VmessUrlSafeWithoutPadding",
                     vmessLink(kVmessFields, QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals) +
                         QStringLiteral("#tag"),
                     kVmessOutbound},
        OutboundCase{"VmessNumbersGrpcAndHighPort",
                     vmessLink({{"add", "1.1.1.1"}, {"port", 70000}, {"id", "x"}, {"aid", 4}, {"scy", "aes-128-gcm"},
                                {"net", "grpc"}, {"type", "multi"}, {"path", "g"}, {"host", "auth"}, {"tls", "none"}}),
                     R"({"protocol":"vmess","settings":{"vnext":[{"address":"1.1.1.1","port":70000,"users":[{"id":"x","alterId":4,"security":"aes-128-gcm"}]}]},)"
                     R"("streamSettings":{"network":"grpc","security":"none","grpcSettings":{"serviceName":"g","multiMode":true,"authority":"auth"}}})"},
        OutboundCase{"VmessRealityAndBadAid",
                     vmessLink({{"add", "r.example.com"}, {"port", "8443"}, {"id", "x"}, {"aid", "n/a"}, {"net", ""},
                                {"tls", "reality"}, {"pbk", "K"}, {"sni", "s.example.com"}, {"sid", "01"}}),
                     R"({"protocol":"vmess","settings":{"vnext":[{"address":"r.example.com","port":8443,"users":[{"id":"x","alterId":0,"security":"auto"}]}]},)"
                     R"("streamSettings":{"network":"tcp","security":"reality","realitySettings":{"serverName":"s.example.com","fingerprint":"chrome","publicKey":"K","shortId":"01","spiderX":""}}})"},
        OutboundCase{"VmessXhttpModeFromType",
                     vmessLink({{"add", "h"}, {"port", 1}, {"id", "x"}, {"net", "splithttp"}, {"type", "stream-one"}}),
                     R"({"protocol":"vmess","settings":{"vnext":[{"address":"h","port":1,"users":[{"id":"x","alterId":0,"security":"auto"}]}]},)"
                     R"("streamSettings":{"network":"xhttp","security":"none","xhttpSettings":{"path":"/","mode":"stream-one"}}})"},
        OutboundCase{"SsWholeBodyBase64", QStringLiteral("ss://") + b64("chacha20-ietf-poly1305:p@ss:word@ss.example.com:8388") + "#name",
                     kSsOutbound},
        OutboundCase{"SsUserPartBase64", QStringLiteral("ss://") +
                                             b64("chacha20-ietf-poly1305:p@ss:word", QByteArray::Base64UrlEncoding |
                                                                                         QByteArray::OmitTrailingEquals) +
                                             "@ss.example.com:8388/?plugin=#name",
                     kSsOutbound},
        OutboundCase{"SsPlainUserPart", "SS://chacha20-ietf-poly1305:p%40ss%3Aword@ss.example.com:8388", kSsOutbound}),
    [](const auto& info) { return std::string(info.param.name); });

struct FailureCase {
    const char* name;
    QString link;
    QString message;
};

class FailureTest : public ::testing::TestWithParam<FailureCase> {};

// Each case must throw. The message must equal the expected text, and what() must give the same
// text as UTF-8 bytes.
TEST_P(FailureTest, RaisesTheMessage) {
    const FailureCase& c = GetParam();
    try {
        parseOutbound(c.link);
        ADD_FAILURE() << "accepted " << c.link.toStdString();
    } catch (const XrayConfigException& e) {
        EXPECT_EQ(e.message(), c.message) << c.link.toStdString();
        EXPECT_STREQ(e.what(), c.message.toUtf8().constData());
    }
}

// Raised for blank input, a missing "://" or nothing before it, and a user part that is absent,
// empty, wrongly escaped or not UTF-8 once decoded.
const QString kInvalid = QStringLiteral("لینک کانفیگ نامعتبر است.");
// Raised only when the host has no port at all, for vless and ss alike; a port that is present but
// bad gets kAddress.
const QString kNoPort = QStringLiteral("پورت سرور در لینک نیست.");
// Raised for port 0 or 65536, a port with letters, an empty host and an IPv6 bracket that is never
// closed.
const QString kAddress = QStringLiteral("آدرس یا پورت سرور در لینک نامعتبر است.");
// Raised when the vmess body is not Base64, not JSON, a JSON array instead of an object, or holds
// bytes that are not UTF-8.
const QString kVmessInvalid = QStringLiteral("لینک vmess نامعتبر است.");
// Raised when the JSON parses but add is missing, the port is "0" or a fraction such as 443.5, or
// the id is null.
const QString kVmessIncomplete = QStringLiteral("لینک vmess ناقص است.");
// Raised for an ss body without '@' after decoding, text that is not Base64, a broken escape in
// the user part and an empty method.
const QString kSsInvalid = QStringLiteral("لینک Shadowsocks نامعتبر است.");

// Messages built per case repeat the offending value in lower case: "HTTP" appears as http, the
// transport "QUIC" as quic and security "SSL" as ssl. Any mKCP header other than none, or any
// seed, is refused. Reality without pbk is refused. An ss plugin with a value is refused, while
// the empty plugin= in SsUserPartBase64 is accepted.
INSTANTIATE_TEST_SUITE_P(
    Links, FailureTest,
    ::testing::Values(
        FailureCase{"Empty", "   ", kInvalid},
        FailureCase{"NoSeparator", "vless:id@h:1", kInvalid},
        FailureCase{"NothingBeforeSeparator", "://id@h:1", kInvalid},
        FailureCase{"UnknownScheme", "HTTP://example.com", QStringLiteral("پروتکل http در این نسخهی اپ پشتیبانی نمیشود.")},
        FailureCase{"NoUserPart", "vless://h.example.com:443", kInvalid},
        FailureCase{"EmptyUserPart", "trojan://@h.example.com:443", kInvalid},
        FailureCase{"BrokenUserEscape", "trojan://pa%zzss@h.example.com:443", kInvalid},
        FailureCase{"UserEscapeNotUtf8", "trojan://pa%FFss@h.example.com:443", kInvalid},
        FailureCase{"NoPort", "vless://id@h.example.com", kNoPort},
        FailureCase{"PortZero", "vless://id@h.example.com:0", kAddress},
        FailureCase{"Port65536", "vless://id@h.example.com:65536", kAddress},
        FailureCase{"PortNotANumber", "vless://id@h.example.com:8o", kAddress},
        FailureCase{"EmptyHost", "vless://id@:443", kAddress},
        FailureCase{"UnclosedBracket", "vless://id@[::1:443", kAddress},
        FailureCase{"VmessNotBase64", "vmess://***", kVmessInvalid},
        FailureCase{"VmessNotJson", QStringLiteral("vmess://") + b64("add=h"), kVmessInvalid},
        FailureCase{"VmessJsonArray", QStringLiteral("vmess://") + b64("[1,2]"), kVmessInvalid},
        FailureCase{"VmessNotUtf8", QStringLiteral("vmess://") + b64("{\"add\":\"\xff\"}"), kVmessInvalid},
        FailureCase{"VmessNoAdd", vmessLink({{"port", 1}, {"id", "x"}}), kVmessIncomplete},
        FailureCase{"VmessZeroPort", vmessLink({{"add", "h"}, {"port", "0"}, {"id", "x"}}), kVmessIncomplete},
        FailureCase{"VmessFractionPort", vmessLink({{"add", "h"}, {"port", 443.5}, {"id", "x"}}), kVmessIncomplete},
        FailureCase{"VmessNullId", vmessLink({{"add", "h"}, {"port", 1}, {"id", nullptr}}), kVmessIncomplete},
        FailureCase{"SsPlugin", "ss://YWVzOnB3@h:1?plugin=obfs-local%3Bobfs%3Dhttp", QStringLiteral("کانفیگ Shadowsocks با پلاگین پشتیبانی نمیشود.")},
        FailureCase{"SsBlockWithoutAt", QStringLiteral("ss://") + b64("aes:pw-h:1"), kSsInvalid},
        FailureCase{"SsBlockNotBase64", "ss://!!!", kSsInvalid},
        FailureCase{"SsUserNotBase64", "ss://not*base64@h:1", kSsInvalid},
        FailureCase{"SsUserBrokenEscape", "ss://aes%zz:pw@h:1", kSsInvalid},
        FailureCase{"SsEmptyMethod", "ss://:pw@h:1", kSsInvalid},
        FailureCase{"SsNoPort", "ss://aes:pw@h", kNoPort},
        FailureCase{"KcpHeader", "vless://id@h:1?type=kcp&headerType=wechat-video",
                    QStringLiteral("mKCP با هدر یا seed در این نسخهی هسته پشتیبانی نمیشود.")},
        FailureCase{"KcpSeed", "vless://id@h:1?type=mkcp&seed=s", QStringLiteral("mKCP با هدر یا seed در این نسخهی هسته پشتیبانی نمیشود.")},
        FailureCase{"UnknownTransport", "vless://id@h:1?type=QUIC",
                    QStringLiteral("نوع انتقال «quic» در این نسخهی اپ پشتیبانی نمیشود.")},
        FailureCase{"RealityWithoutKey", "vless://id@h:1?security=reality&sni=a.com",
                    QStringLiteral("کلید عمومی Reality (pbk) در لینک نیست.")},
        FailureCase{"UnknownSecurity", "trojan://s@h:1?security=SSL", QStringLiteral("نوع امنیت «ssl» پشتیبانی نمیشود.")}),
    [](const auto& info) { return std::string(info.param.name); });

// The full text document: the link's outbound gains tag proxy and comes first, followed by direct,
// dns-out and block. A port-53 rule sends DNS from the tun inbound to dns-out. Policy level 8
// matches the inbound's userLevel 8.
TEST(BuildXrayConfig, WithoutListsHasOnlyTheDnsRuleAndAsIs) {
    const QString text = buildXrayConfig(QStringLiteral("trojan://s@10.0.0.7:443"), {}, {});
    const std::string expected =
        R"({"log":{"loglevel":"warning"},"dns":{"servers":["https://1.1.1.1/dns-query","8.8.8.8"],"queryStrategy":"UseIPv4"},)"
        R"("inbounds":[{"tag":"tun","protocol":"tun","settings":{"name":"xray0","MTU":1500,"userLevel":8},"sniffing":{"enabled":true,"destOverride":["http","tls","quic"]}}],)"
        R"("outbounds":[{"protocol":"trojan","settings":{"servers":[{"address":"10.0.0.7","port":443,"password":"s"}]},"streamSettings":{"network":"tcp","security":"tls","tlsSettings":{"allowInsecure":false}},"tag":"proxy"},)"
        R"({"tag":"direct","protocol":"freedom"},{"tag":"dns-out","protocol":"dns"},{"tag":"block","protocol":"blackhole"}],)"
        R"("routing":{"domainStrategy":"AsIs","rules":[{"type":"field","inboundTag":["tun"],"port":"53","outboundTag":"dns-out"}]},)"
        R"("stats":{},"policy":{"levels":{"8":{"handshake":4,"connIdle":300,"uplinkOnly":1,"downlinkOnly":1}},"system":{"statsOutboundUplink":true,"statsOutboundDownlink":true}}})";
    // Compared as compact text, so the serialisation must have no spaces and keep every key in the
    // order shown.
    EXPECT_EQ(text.toStdString(), expected);
}

// Bypass lists are added after the DNS rule, domains before IPs, each sent to direct.
TEST(BuildXrayConfig, ListsGoToDirectRulesUnchanged) {
    struct Case {
        QStringList ips, domains;
        const char* routing;
    };
    // The lists pass through unchanged, the empty string included. Any non-empty list switches the
    // strategy to IPIfNonMatch, and an empty list adds no rule of its own.
    const Case cases[] = {
        {{"10.0.0.0/8"}, {"domain:example.com", "full:a.org", ""},
         R"({"domainStrategy":"IPIfNonMatch","rules":[{"type":"field","inboundTag":["tun"],"port":"53","outboundTag":"dns-out"},)"
         R"({"type":"field","domain":["domain:example.com","full:a.org",""],"outboundTag":"direct"},)"
         R"({"type":"field","ip":["10.0.0.0/8"],"outboundTag":"direct"}]})"},
        {{"1.2.3.4/32"}, {},
         R"({"domainStrategy":"IPIfNonMatch","rules":[{"type":"field","inboundTag":["tun"],"port":"53","outboundTag":"dns-out"},)"
         R"({"type":"field","ip":["1.2.3.4/32"],"outboundTag":"direct"}]})"},
        {{}, {"example.com"},
         R"({"domainStrategy":"IPIfNonMatch","rules":[{"type":"field","inboundTag":["tun"],"port":"53","outboundTag":"dns-out"},)"
         R"({"type":"field","domain":["example.com"],"outboundTag":"direct"}]})"},
    };
    for (const Case& c : cases) {
        // buildXrayDocument returns the JSON that buildXrayConfig writes as text, so a single key
        // can be checked.
        const json doc = buildXrayDocument(QStringLiteral("vless://id@h:1"), c.ips, c.domains);
        EXPECT_EQ(doc["routing"].dump(), c.routing);
    }
}

TEST(BuildXrayConfig, BadLinkRaises) {
    // A scheme the link parser does not know makes the text builder throw the same exception type
    // as parseOutbound.
    EXPECT_THROW(buildXrayConfig(QStringLiteral("wireguard://x"), {}, {}), XrayConfigException);
}

} // namespace
} // namespace tirvex
