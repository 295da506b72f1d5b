// The two core documents of one connection attempt: the sing-box document (adapter, routes, DNS,
// control port) and, for every protocol but WireGuard, the Xray document behind the SOCKS hop.
#pragma once

#include "records/bypass_data.h"
#include "records/vpn_server.h"
#include "tunnel/tun_slot.h"
#include "tunnel/tunnel_secrets.h"

#include <QString>
#include <QStringList>
#include <nlohmann/json.hpp>
#include <optional>

namespace tirvex {

// Fixed loopback ports: the Xray core's SOCKS inbound and the sing-box core's control interface.
inline constexpr int kXraySocksPort = 10808;
inline constexpr int kControlPort = 19090;

// What one attempt's documents need beyond the server and the split-tunnelling lists.
struct ConfigContext {
    TunAdapter adapter;           // adapter name and address of the current slot
    QString controlSecret;        // bearer secret of the control interface
    SocksCredentials socks;       // user name and password of the SOCKS hop
    QStringList coreProcessNames; // the two core executables, whose own traffic goes direct

    // The context of this process: the current TUN slot's adapter and this platform's core names.
    static ConfigContext current(const QString& controlSecret, const SocksCredentials& socks);
};

struct CoreDocuments {
    nlohmann::ordered_json singBox;
    std::optional<nlohmann::ordered_json> xray; // none for WireGuard
};

// Builds both documents. `resolvedHost` is the WireGuard endpoint's address found by
// resolveWgHost, if any. Throws XrayConfigException for a link or WireGuard text it cannot use.
CoreDocuments configs(const VpnServer& server, const std::optional<BypassData>& bypass,
                      const std::optional<QString>& resolvedHost, const ConfigContext& context);

// The sing-box document around a proxy outbound (isEndpoint false) or WireGuard endpoint (true).
nlohmann::ordered_json singBox(const nlohmann::ordered_json& proxy, bool isEndpoint, const QStringList& domains,
                               const QStringList& cidrs, const ConfigContext& context);

// Domain entries as sing-box suffixes: one leading "domain:", "full:" or "." removed, then
// entries that are empty or still hold a ":" dropped.
QStringList domainSuffixes(const QStringList& domains);

// Turns a document of buildXrayDocument into the one run behind the SOCKS hop: its inbound becomes
// the authenticated SOCKS listener on 127.0.0.1 and the DNS rule of the TUN inbound goes.
void useSocksInbound(nlohmann::ordered_json& xray, const SocksCredentials& socks);

} // namespace tirvex
