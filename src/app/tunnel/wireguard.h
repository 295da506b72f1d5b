// WireGuard configuration text: reading it, the sing-box endpoint it gives, resolving its host.
#pragma once

#include <QHash>
#include <QHostInfo>
#include <QObject>
#include <QString>
#include <chrono>
#include <nlohmann/json.hpp>
#include <optional>
#include <qcoro/qcorotask.h>

namespace tirvex {

// The two sections of a WireGuard text, keys lower-cased. Several [Peer] sections merge into one
// (a later key wins), and lines before any section count as interface lines.
struct WireGuardText {
    QHash<QString, QString> interface;
    QHash<QString, QString> peer;

    static WireGuardText parse(const QString& text);
};

// The sing-box "wireguard" endpoint (tag "proxy") for the text; `resolvedHost`, when given,
// replaces the peer's host name. Throws XrayConfigException when the endpoint, the private key
// or the peer's public key is missing.
nlohmann::ordered_json wireguardEndpoint(const QString& text, const std::optional<QString>& resolvedHost);

// The host name of the first "Endpoint = host:port" line that needs a lookup: none when there is
// no such line, no port separator, or the host is already an IP address.
std::optional<QString> wgHostToResolve(const QString& text);

// Looks the endpoint's host name up through the system resolver, giving up after `limit`; the
// first address found, or none (also for an IP address, which is used as written).
QCoro::Task<std::optional<QString>> resolveWgHost(QString text,
                                                  std::chrono::milliseconds limit = std::chrono::seconds(6));

namespace wireguard_detail {
// Relays the answer of one QHostInfo lookup as a signal that can be awaited.
class HostLookup : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;

public slots:
    void answer(const QHostInfo& info) { emit done(info); }

signals:
    void done(const QHostInfo& info);
};
} // namespace wireguard_detail

} // namespace tirvex
