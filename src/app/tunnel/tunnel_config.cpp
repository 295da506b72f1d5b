// The sing-box and Xray documents of a connection attempt.
#include "tunnel/tunnel_config.h"

#include "tunnel/wireguard.h"
#include "tunnel/xray_config.h"

namespace tirvex {

using json = nlohmann::ordered_json;

namespace {

// Converts through QString::toStdString, which gives UTF-8 text as the JSON documents expect.
std::string s(const QString& text) { return text.toStdString(); }

// Builds a JSON array of the strings in list order. An empty list gives [].
json textList(const QStringList& items) {
    json list = json::array();
    for (const QString& item : items)
        list.push_back(s(item));
    return list;
}

} // namespace

// Example: "domain:example.com" gives "example.com" and ".cdn.net" gives "cdn.net".
// "domain:.x.org" gives ".x.org", because the loop stops after the first prefix it removes.
// "geosite:cn" and "regexp:..." are dropped, since a colon remains.
QStringList domainSuffixes(const QStringList& domains) {
    QStringList suffixes;
    // `domain` is a copy, so stripping the prefix leaves the caller's list untouched.
    for (QString domain : domains) {
        for (const QLatin1String prefix : {QLatin1String("domain:"), QLatin1String("full:"), QLatin1String(".")}) {
            if (domain.startsWith(prefix)) {
                domain.remove(0, prefix.size());
                break;
            }
        }
        if (!domain.isEmpty() && !domain.contains(QLatin1Char(':')))
            suffixes << domain;
    }
    return suffixes;
}

// Every inbound of the built document is replaced by this one SOCKS listener on kXraySocksPort. It
// uses the same user and password that the sing-box socks outbound sends, and it sniffs http, tls
// and quic to override the destination.
void useSocksInbound(json& xray, const SocksCredentials& socks) {
    xray["inbounds"] = json::array(
        {{{"tag", "socks-in"},
          {"protocol", "socks"},
          {"listen", "127.0.0.1"},
          {"port", kXraySocksPort},
          {"settings",
           {{"udp", true},
            {"auth", "password"},
            {"accounts", json::array({{{"user", s(socks.user)}, {"pass", s(socks.pass)}}})}}},
          {"sniffing", {{"enabled", true}, {"destOverride", json::array({"http", "tls", "quic"})}}}}});
    // Rules that send to "dns-out" are dropped, and all other rules keep their order.
    json kept = json::array();
    for (const json& rule : xray["routing"]["rules"])
        if (!(rule.contains("outboundTag") && rule["outboundTag"] == "dns-out"))
            kept.push_back(rule);
    xray["routing"]["rules"] = std::move(kept);
}

// The proxy object must carry the tag "proxy", because the remote DNS server's detour and the
// route's final both name it. socksOut does.
json singBox(const json& proxy, bool isEndpoint, const QStringList& domains, const QStringList& cidrs,
             const ConfigContext& context) {
    const QStringList suffixes = domainSuffixes(domains);
    const json direct = {{"type", "direct"}, {"tag", "direct"}};

    // Queries the outbounds make for their own servers, and every bypassed suffix, go to the local
    // resolver. Everything else falls to the remote DNS-over-HTTPS server through the proxy,
    // asking for IPv4 only.
    json dnsRules = json::array({{{"outbound", "any"}, {"server", "local"}}});
    if (!suffixes.isEmpty())
        dnsRules.push_back({{"domain_suffix", textList(suffixes)}, {"server", "local"}});

    // Rules match in order. Sniffing comes first so later rules can see names, then DNS hijack,
    // then the two core processes go direct so their own traffic does not re-enter the TUN.
    // Private addresses, bypass CIDRs and bypass suffixes follow, and the rest goes to "proxy".
    json routeRules = json::array({{{"action", "sniff"}},
                                   {{"protocol", "dns"}, {"action", "hijack-dns"}},
                                   {{"process_name", textList(context.coreProcessNames)}, {"outbound", "direct"}},
                                   {{"ip_is_private", true}, {"outbound", "direct"}}});
    if (!cidrs.isEmpty())
        routeRules.push_back({{"ip_cidr", textList(cidrs)}, {"outbound", "direct"}});
    if (!suffixes.isEmpty())
        routeRules.push_back({{"domain_suffix", textList(suffixes)}, {"outbound", "direct"}});

    json doc = json::object();
    doc["log"] = {{"level", "warn"}, {"timestamp", true}};
    doc["dns"] = {{"servers", json::array({{{"tag", "remote"}, {"address", "https://1.1.1.1/dns-query"}, {"detour", "proxy"}},
                                           {{"tag", "local"}, {"address", "local"}, {"detour", "direct"}}})},
                  {"rules", std::move(dnsRules)},
                  {"final", "remote"},
                  {"strategy", "ipv4_only"}};
    doc["inbounds"] = json::array({{{"type", "tun"},
                                    {"tag", "tun-in"},
                                    {"interface_name", s(context.adapter.name)},
                                    {"address", json::array({s(context.adapter.address + QStringLiteral("/30"))})},
                                    {"mtu", 1500},
                                    {"auto_route", true},
                                    {"strict_route", true},
                                    {"stack", "mixed"}}});
    // A WireGuard endpoint goes under "endpoints" next to the lone direct outbound. Any other
    // proxy is listed before direct in "outbounds".
    if (isEndpoint) {
        doc["outbounds"] = json::array({direct});
        doc["endpoints"] = json::array({proxy});
    } else {
        doc["outbounds"] = json::array({proxy, direct});
    }
    doc["route"] = {{"auto_detect_interface", true}, {"rules", std::move(routeRules)}, {"final", "proxy"}};
    // The control interface listens on loopback at kControlPort and needs the context's secret.
    // WinVpn::_launch may rewrite this port.
    doc["experimental"] = {
        {"clash_api",
         {{"external_controller", "127.0.0.1:" + std::to_string(kControlPort)}, {"secret", s(context.controlSecret)}}}};
    return doc;
}

CoreDocuments configs(const VpnServer& server, const std::optional<BypassData>& bypass,
                      const std::optional<QString>& resolvedHost, const ConfigContext& context) {
    // Without bypass data both lists are empty, so only the fixed direct rules remain.
    const QStringList domains = bypass ? bypass->domains : QStringList();
    const QStringList cidrs = bypass ? bypass->cidrs : QStringList();
    if (server.protocol == QLatin1String("wireguard")) {
        const json endpoint = wireguardEndpoint(server.config, resolvedHost);
        return CoreDocuments{singBox(endpoint, true, domains, cidrs, context), std::nullopt};
    }
    // For any other protocol, Xray's document is rebuilt around the SOCKS inbound. sing-box then
    // reaches it through a SOCKS5 outbound on the same port with the same credentials.
    json xray = buildXrayDocument(server.config, cidrs, domains);
    useSocksInbound(xray, context.socks);
    const json socksOut = {{"type", "socks"},
                           {"tag", "proxy"},
                           {"server", "127.0.0.1"},
                           {"server_port", kXraySocksPort},
                           {"version", "5"},
                           {"username", s(context.socks.user)},
                           {"password", s(context.socks.pass)}};
    return CoreDocuments{singBox(socksOut, false, domains, cidrs, context), std::move(xray)};
}

} // namespace tirvex
