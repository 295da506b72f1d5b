// VpnServer: one server the panel offers (an element of a payload's `servers`).
#pragma once

#include "records/read_rules.h"

namespace tirvex {

struct VpnServer {
    QString id;
    QString title;
    QString location; // its flag is derived from it
    QString note;
    QString protocol; // lower-cased: "wireguard", "vless", "vmess", "trojan", "ss" or another value
    QString label;    // short transport label shown after the protocol
    QString host;
    qint64 port = 0;
    QString config; // a share link or a WireGuard configuration
    bool available = true;

    static VpnServer fromJson(const Json& map);

    bool isWireguard() const;
    // The protocol is one this program can connect with.
    bool supported() const;
    // "WireGuard", "VLESS", "VMess", "Trojan", "Shadowsocks", "OpenVPN", else the upper-cased protocol.
    QString protocolLabel() const;
    // Protocol label, transport label and note joined with " · ".
    QString subtitle() const;
};

} // namespace tirvex
