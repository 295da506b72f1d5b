// The four share-link readers and the whole Xray document.
#include "tunnel/xray_config.h"

#include "tunnel/xray_config_messages.h"
#include "tunnel/xray_config_stream.h"
#include "tunnel/xray_config_text.h"

namespace tirvex {

using json = nlohmann::ordered_json;

namespace {

using namespace xray_detail;

std::string s(const QString& text) { return text.toStdString(); }

// The encryption defaults to "none", and flow is written only when the link carries it. The stream
// security defaults to "none" when the link gives none.
json vless(const ParsedUrl& url) {
    const QString encryption = url.query.get("encryption");
    json user = {{"id", s(url.user)}, {"encryption", encryption.isEmpty() ? "none" : s(encryption)}};
    if (const QString flow = url.query.get("flow"); !flow.isEmpty())
        user["flow"] = s(flow);
    json server = {{"address", s(url.host)}, {"port", url.port}, {"users", json::array({user})}};
    return {{"protocol", "vless"},
            {"settings", {{"vnext", json::array({server})}}},
            {"streamSettings", streamSettings(url.query, url.host, QStringLiteral("none"))}};
}

// For trojan the URL's user part is the password, and the stream security defaults to "tls".
json trojan(const ParsedUrl& url) {
    json server = {{"address", s(url.host)}, {"port", url.port}, {"password", s(url.user)}};
    if (const QString flow = url.query.get("flow"); !flow.isEmpty())
        server["flow"] = s(flow);
    return {{"protocol", "trojan"},
            {"settings", {{"servers", json::array({server})}}},
            {"streamSettings", streamSettings(url.query, url.host, QStringLiteral("tls"))}};
}

// A JSON member in its text form, trimmed: strings as they are, other values as written.
QString field(const json& object, const char* key) {
    // A missing or null member gives an empty text. Non-strings are dumped, so a port given as the
    // number 443 reads as "443" and true reads as "true".
    const auto it = object.find(key);
    if (it == object.end() || it->is_null())
        return {};
    if (it->is_string())
        return QString::fromStdString(it->get<std::string>()).trimmed();
    return QString::fromStdString(it->dump()).trimmed();
}

// The text before '#' is decoded from base64 into a JSON object. Its fields are recast as the same
// LinkParams keys a share-link query uses, so streamSettings handles both kinds of link.
json vmess(const QString& body) {
    const QString encoded = body.section(QLatin1Char('#'), 0, 0);
    const auto text = lenientBase64(encoded);
    if (!text)
        fail(kInvalidVmess);
    const json doc = json::parse(text->toStdString(), nullptr, /*allow_exceptions=*/false);
    if (doc.is_discarded() || !doc.is_object())
        fail(kInvalidVmess);

    const QString add = field(doc, "add");
    // The port may be a string or a number. Anything non-decimal becomes 0 and is rejected below
    // together with a missing address or id.
    const qint64 port = parseDecimal(field(doc, "port")).value_or(0);
    const QString id = field(doc, "id");
    if (add.isEmpty() || port <= 0 || id.isEmpty())
        fail(kIncompleteVmess);

    const QString net = field(doc, "net");
    const QString type = field(doc, "type");
    const QString tls = field(doc, "tls");
    LinkParams p;
    p.set(QStringLiteral("type"), net.isEmpty() ? QStringLiteral("tcp") : net);
    p.set(QStringLiteral("security"),
          tls == QLatin1String("tls") || tls == QLatin1String("reality") ? tls : QStringLiteral("none"));
    for (const char* key : {"sni", "host", "path", "fp", "alpn", "pbk", "sid", "spx", "allowInsecure"})
        p.set(QString::fromLatin1(key), field(doc, key));
    // The vmess "type" field is reused: as the header type for tcp and kcp, as the gRPC mode, and
    // as the xhttp mode.
    p.set(QStringLiteral("headerType"), type);
    if (net == QLatin1String("grpc")) {
        // For gRPC the vmess path holds the service name and host holds the authority, and "multi"
        // is the only type that selects multi mode.
        p.set(QStringLiteral("serviceName"), field(doc, "path"));
        p.set(QStringLiteral("mode"), type == QLatin1String("multi") ? QStringLiteral("multi") : QStringLiteral("gun"));
        p.set(QStringLiteral("authority"), field(doc, "host"));
    } else if (net == QLatin1String("xhttp") || net == QLatin1String("splithttp")) {
        p.set(QStringLiteral("mode"), type);
    }

    const QString scy = field(doc, "scy");
    // alterId defaults to 0 and the user security to "auto".
    json user = {{"id", s(id)},
                 {"alterId", parseDecimal(field(doc, "aid")).value_or(0)},
                 {"security", scy.isEmpty() ? "auto" : s(scy)}};
    json server = {{"address", s(add)}, {"port", port}, {"users", json::array({user})}};
    return {{"protocol", "vmess"},
            {"settings", {{"vnext", json::array({server})}}},
            {"streamSettings", streamSettings(p, add, QStringLiteral("none"))}};
}

json shadowsocks(const QString& link) {
    QString rest = link.mid(5).section(QLatin1Char('#'), 0, 0);
    const qsizetype question = rest.indexOf(QLatin1Char('?'));
    if (question >= 0) {
        if (!parseQuery(rest.mid(question + 1)).get("plugin").isEmpty())
            fail(kSsPlugin);
        rest.truncate(question);
    }
    rest = chopSlashes(rest);

    QString user;
    QString hostPort;
    // Two forms are accepted. Without '@' the whole "method:password@host:port" is base64. With
    // '@' the part before the last '@' is percent-decoded and, when it has no ':', also
    // base64-decoded.
    if (!rest.contains(QLatin1Char('@'))) {
        const auto decoded = lenientBase64(rest);
        if (!decoded)
            fail(kInvalidSs);
        // The last '@' is the separator, so a password containing '@' stays whole.
        const qsizetype at = decoded->lastIndexOf(QLatin1Char('@'));
        if (at < 0)
            fail(kInvalidSs);
        user = decoded->left(at);
        hostPort = decoded->mid(at + 1);
    } else {
        const qsizetype at = rest.lastIndexOf(QLatin1Char('@'));
        const auto decoded = percentDecode(rest.left(at));
        if (!decoded)
            fail(kInvalidSs);
        user = *decoded;
        if (!user.contains(QLatin1Char(':'))) {
            const auto plain = lenientBase64(user);
            if (!plain)
                fail(kInvalidSs);
            user = *plain;
        }
        hostPort = rest.mid(at + 1);
    }
    // The split is at the first ':', so an empty method is rejected while a password may contain
    // colons.
    const qsizetype colon = user.indexOf(QLatin1Char(':'));
    if (colon <= 0)
        fail(kInvalidSs);
    const HostPort hp = splitHostPort(hostPort);
    json server = {{"address", s(hp.host)},
                   {"port", hp.port},
                   {"method", s(user.left(colon))},
                   {"password", s(user.mid(colon + 1))}};
    return {{"protocol", "shadowsocks"},
            {"settings", {{"servers", json::array({server})}}},
            {"streamSettings", {{"network", "tcp"}}}};
}

json textList(const QStringList& items) {
    json list = json::array();
    for (const QString& item : items)
        list.push_back(s(item));
    return list;
}

} // namespace

json parseOutbound(const QString& link) {
    const QString trimmed = link.trimmed();
    const qsizetype sep = trimmed.indexOf(QStringLiteral("://"));
    if (sep <= 0)
        fail(kInvalidLink);
    const QString scheme = trimmed.left(sep).toLower();
    if (scheme == QLatin1String("vless"))
        return vless(ParsedUrl::parse(trimmed));
    if (scheme == QLatin1String("trojan"))
        return trojan(ParsedUrl::parse(trimmed));
    if (scheme == QLatin1String("vmess"))
        return vmess(trimmed.mid(sep + 3));
    if (scheme == QLatin1String("ss"))
        return shadowsocks(trimmed);
    // fail never returns, so no value is needed after it.
    fail(unsupportedProtocol(scheme));
}

json buildXrayDocument(const QString& link, const QStringList& ips, const QStringList& domains) {
    // The proxy outbound is listed first below, and Xray uses the first outbound for traffic that
    // no rule matches.
    json proxy = parseOutbound(link);
    proxy["tag"] = "proxy";

    // The DNS rule comes first, so port-53 traffic from the tun inbound goes to dns-out before the
    // direct-domain and direct-IP rules are checked.
    json rules = json::array(
        {{{"type", "field"}, {"inboundTag", json::array({"tun"})}, {"port", "53"}, {"outboundTag", "dns-out"}}});
    if (!domains.isEmpty())
        rules.push_back({{"type", "field"}, {"domain", textList(domains)}, {"outboundTag", "direct"}});
    if (!ips.isEmpty())
        rules.push_back({{"type", "field"}, {"ip", textList(ips)}, {"outboundTag", "direct"}});

    json doc = json::object();
    doc["log"] = {{"loglevel", "warning"}};
    doc["dns"] = {{"servers", json::array({"https://1.1.1.1/dns-query", "8.8.8.8"})}, {"queryStrategy", "UseIPv4"}};
    doc["inbounds"] = json::array(
        {{{"tag", "tun"},
          {"protocol", "tun"},
          {"settings", {{"name", "xray0"}, {"MTU", 1500}, {"userLevel", 8}}},
          {"sniffing", {{"enabled", true}, {"destOverride", json::array({"http", "tls", "quic"})}}}}});
    doc["outbounds"] = json::array({proxy,
                                    {{"tag", "direct"}, {"protocol", "freedom"}},
                                    {{"tag", "dns-out"}, {"protocol", "dns"}},
                                    {{"tag", "block"}, {"protocol", "blackhole"}}});
    // IPIfNonMatch is used only when split lists exist: a domain that no domain rule matches is
    // resolved so the ip rule can still route it direct.
    doc["routing"] = {{"domainStrategy", domains.isEmpty() && ips.isEmpty() ? "AsIs" : "IPIfNonMatch"},
                      {"rules", std::move(rules)}};
    // An empty stats object together with the system policy below turns on the per-outbound uplink
    // and downlink counters.
    doc["stats"] = json::object();
    // Level "8" is the userLevel given to the tun inbound, so these timeouts apply to its traffic.
    doc["policy"] = {{"levels",
                      {{"8", {{"handshake", 4}, {"connIdle", 300}, {"uplinkOnly", 1}, {"downlinkOnly", 1}}}}},
                     {"system", {{"statsOutboundUplink", true}, {"statsOutboundDownlink", true}}}};
    return doc;
}

QString buildXrayConfig(const QString& link, const QStringList& ips, const QStringList& domains) {
    // dump() without indentation gives single-line JSON.
    return QString::fromStdString(buildXrayDocument(link, ips, domains).dump());
}

} // namespace tirvex
