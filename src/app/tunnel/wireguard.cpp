// WireGuard text reading, the sing-box endpoint and the endpoint host lookup.
#include "tunnel/wireguard.h"

#include "tunnel/xray_config_messages.h"
#include "tunnel/xray_config_text.h"

#include <QHostAddress>
#include <QPointer>
#include <QRegularExpression>
#include <qcoro/qcorosignal.h>

namespace tirvex {

using json = nlohmann::ordered_json;

// Header lines only switch the target map, and only a header that is exactly "[peer]" after
// trimming and lower-casing fills peer. Every other header, and every line before the first
// header, fills interface, so "[PEER]" counts as a peer header but "[Peer] # note" does not.
WireGuardText WireGuardText::parse(const QString& text) {
    WireGuardText wg;
    QString section;
    for (const QString& raw : text.split(QLatin1Char('\n'))) {
        const QString line = raw.trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        if (line.startsWith(QLatin1Char('['))) {
            section = line.toLower();
            continue;
        }
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        // Splits at the first '=', so base64 keys keep their trailing padding: "PrivateKey = abc="
        // gives key "privatekey" and value "abc=". A line with no '=' or one that starts with '='
        // has no key and is skipped.
        if (eq < 1)
            continue;
        const QString key = line.left(eq).trimmed().toLower();
        const QString value = line.mid(eq + 1).trimmed();
        (section == QLatin1String("[peer]") ? wg.peer : wg.interface).insert(key, value);
    }
    return wg;
}

namespace {

std::string s(const QString& text) { return text.toStdString(); }

json trimmedList(const QString& text) {
    json list = json::array();
    for (const QString& piece : text.split(QLatin1Char(',')))
        if (const QString p = piece.trimmed(); !p.isEmpty())
            list.push_back(s(p));
    return list;
}

qint64 integerOr(const QString& text, qint64 fallback) {
    return xray_detail::parseDecimal(text).value_or(fallback);
}

} // namespace

// The endpoint is split at its last ':', so "[2001:db8::1]:51820" gives host "[2001:db8::1]" and
// port 51820. A missing endpoint has no colon and fails together with the key checks below.
json wireguardEndpoint(const QString& text, const std::optional<QString>& resolvedHost) {
    const WireGuardText wg = WireGuardText::parse(text);
    const QString endpoint = wg.peer.value(QStringLiteral("endpoint"));
    const qsizetype colon = endpoint.lastIndexOf(QLatin1Char(':'));
    const QString privateKey = wg.interface.value(QStringLiteral("privatekey"));
    const QString publicKey = wg.peer.value(QStringLiteral("publickey"));
    if (colon < 1 || privateKey.isEmpty() || publicKey.isEmpty())
        xray_detail::fail(xray_detail::kIncompleteWireGuard);

    // Brackets are stripped after the choice, so both a resolved address and a bracketed IPv6
    // literal reach sing-box bare.
    QString address = resolvedHost && !resolvedHost->isEmpty() ? *resolvedHost : endpoint.left(colon);
    address.remove(QLatin1Char('[')).remove(QLatin1Char(']'));
    json peer = {{"address", s(address)},
                 {"port", integerOr(endpoint.mid(colon + 1), 51820)},
                 {"public_key", s(publicKey)}};
    if (const QString psk = wg.peer.value(QStringLiteral("presharedkey")); !psk.isEmpty())
        peer["pre_shared_key"] = s(psk);
    json allowed = trimmedList(wg.peer.value(QStringLiteral("allowedips")));
    // Without AllowedIPs the peer takes all IPv4 traffic.
    peer["allowed_ips"] = allowed.empty() ? json::array({"0.0.0.0/0"}) : allowed;
    // Keepalive is written only when the key is present. A value that is present but not decimal
    // becomes 25.
    if (const QString keepalive = wg.peer.value(QStringLiteral("persistentkeepalive")); !keepalive.isEmpty())
        peer["persistent_keepalive_interval"] = integerOr(keepalive, 25);

    return {{"type", "wireguard"},
            {"tag", "proxy"},
            {"mtu", integerOr(wg.interface.value(QStringLiteral("mtu")), 1280)},
            {"address", trimmedList(wg.interface.value(QStringLiteral("address")))},
            {"private_key", s(privateKey)},
            {"peers", json::array({peer})}};
}

// Only the first Endpoint line is examined, in any section and with any letter case.
// "[2001:db8::1]:51820" loses its brackets, parses as an address and gives none, while
// "host.example:51820" gives "host.example".
std::optional<QString> wgHostToResolve(const QString& text) {
    static const QRegularExpression line(QStringLiteral("^\\s*Endpoint\\s*=\\s*(.+)$"),
                                         QRegularExpression::MultilineOption |
                                             QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = line.match(text);
    const QString value = m.hasMatch() ? m.captured(1).trimmed() : QString();
    const qsizetype colon = value.lastIndexOf(QLatin1Char(':'));
    if (colon < 1)
        return std::nullopt;
    QString host = value.left(colon);
    host.remove(QLatin1Char('[')).remove(QLatin1Char(']'));
    if (host.isEmpty() || !QHostAddress(host).isNull())
        return std::nullopt;
    return host;
}

QCoro::Task<std::optional<QString>> resolveWgHost(QString text, std::chrono::milliseconds limit) {
    const std::optional<QString> host = wgHostToResolve(text);
    if (!host)
        co_return std::nullopt;
    // The relay is a plain heap QObject. The QPointer lets the code check that it still exists
    // before scheduling its deletion, whether the answer arrived or the wait timed out.
    auto* relay = new wireguard_detail::HostLookup;
    const QPointer<wireguard_detail::HostLookup> guard(relay);
    const int id = QHostInfo::lookupHost(*host, relay, &wireguard_detail::HostLookup::answer);
    const std::optional<QHostInfo> info = co_await qCoro(relay, &wireguard_detail::HostLookup::done, limit);
    // On timeout qCoro yields no value, and the lookup is aborted so that a late answer is not
    // delivered to the relay.
    if (!info)
        QHostInfo::abortHostLookup(id);
    if (guard)
        guard->deleteLater();
    if (!info || info->error() != QHostInfo::NoError || info->addresses().isEmpty())
        co_return std::nullopt;
    // Only the resolver's first address is used, whatever its family.
    co_return info->addresses().first().toString();
}

} // namespace tirvex
