// Building VpnServer and its derived labels.
#include "records/vpn_server.h"

#include <QRegularExpression>

namespace tirvex {

VpnServer VpnServer::fromJson(const Json& map) {
    const RecordReader r(map, "VpnServer");
    VpnServer s;
    s.id = r.text("id");
    s.title = r.translated("title");
    s.location = r.translated("location");
    s.note = r.translated("note");
    // Lower-cased here so that every later comparison can use lower-case literals; "WireGuard"
    // matches "wireguard".
    s.protocol = r.text("protocol").toLower();
    s.label = r.translated("label");
    s.host = r.text("host");
    s.port = r.integer("port");
    s.config = r.text("config");
    // Only an explicit false marks the server unavailable.
    s.available = r.flagDefaultTrue("available");
    return s;
}

bool VpnServer::isWireguard() const { return protocol == QLatin1String("wireguard"); }

// openvpn gets a label in protocolLabel but is not in this list, so it is not reported as
// supported.
bool VpnServer::supported() const {
    static const QStringList kSupported{QStringLiteral("wireguard"), QStringLiteral("vless"), QStringLiteral("vmess"),
                                        QStringLiteral("trojan"), QStringLiteral("ss")};
    return kSupported.contains(protocol);
}

QString VpnServer::protocolLabel() const {
    if (protocol == QLatin1String("wireguard"))
        return QStringLiteral("WireGuard");
    if (protocol == QLatin1String("vless"))
        return QStringLiteral("VLESS");
    if (protocol == QLatin1String("vmess"))
        return QStringLiteral("VMess");
    if (protocol == QLatin1String("trojan"))
        return QStringLiteral("Trojan");
    if (protocol == QLatin1String("ss"))
        return QStringLiteral("Shadowsocks");
    if (protocol == QLatin1String("openvpn"))
        return QStringLiteral("OpenVPN");
    // An unknown protocol is shown upper-cased, for example "hysteria2" becomes "HYSTERIA2".
    return protocol.toUpper();
}

// For example, protocol vless with label "ws" and note "Frankfurt" gives "VLESS · ws · Frankfurt".
// A WireGuard server with the same data gives "WireGuard · Frankfurt".
QString VpnServer::subtitle() const {
    // A note that only names the device ("device", "main device", "device 2") says nothing here.
    static const QRegularExpression kDeviceNote(QStringLiteral("^دستگاه( اصلی| [0-9۰-۹]+)?$"));
    QStringList parts{protocolLabel()};
    if (!isWireguard() && !label.isEmpty())
        parts.append(label);
    // The note is matched after trimming, so surrounding spaces do not stop a device-only note
    // from being hidden. The pattern accepts Latin and Persian digits.
    if (!note.isEmpty() && !kDeviceNote.match(note.trimmed()).hasMatch())
        parts.append(note);
    return parts.join(QStringLiteral(" · "));
}

} // namespace tirvex
