// Vpn: the one door from the screens to the tunnel engine and the few system services they need.
// Every operation either forwards to WinVpn or gives a fixed answer the screens branch on.
#pragma once

#include "records/bypass_data.h"
#include "records/vpn_server.h"
#include "tunnel/vpn_state.h"

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <optional>
#include <qcoro/qcorotask.h>
#include <utility>

namespace tirvex {

class WinVpn;

class Vpn {
public:
    // The facade serves the desktop build, whose screens follow the Windows branches.
    static constexpr bool isWindows = true;

    static QCoro::Task<> connect(VpnServer server, std::optional<BypassData> bypass, QString title);
    static QCoro::Task<> disconnect();
    static const VpnState& current();
    // The state notifier (its stateChanged signal).
    static WinVpn* states();
    static QCoro::Task<std::optional<Traffic>> traffic();

    // Milliseconds a TCP connection (or, for WireGuard and servers without a port, one echo of
    // the system ping tool) took; none on any failure.
    static QCoro::Task<std::optional<int>> ping(VpnServer server);
    // Keys id, model, os, app_id; computed once per process.
    static QCoro::Task<QMap<QString, QString>> device();
    static QCoro::Task<> share(QString text);
    // The bytes of an image the user picks (at most 6 MiB), or none.
    static QCoro::Task<std::optional<QByteArray>> pickImage();
    // True when the link was handed to the system; only https, http and tg links are.
    static QCoro::Task<bool> openUrl(QString link);

    // Fixed answers of this platform.
    static bool prepare() { return true; }
    static QString hw() { return {}; }
    static QString abi() { return QStringLiteral("windows"); }
    static QList<std::pair<QString, QString>> bypassApps() { return {}; }
    static std::pair<QString, QStringList> getSplit() { return {QStringLiteral("all"), {}}; }
    static void setBypassApps(const QStringList&) {}
    static void bgConfigure(const QVariant&, const QVariant&, const QVariant&) {}
    static bool bgProcess() { return false; }
    static QCoro::Task<std::optional<QString>> takeLink();
    static void onLink(std::function<void(const QString&)>) {}

    // The pieces of the operations above that need no system, for reuse and tests.
    static std::optional<QByteArray> readImage(const QString& path);
    static QMap<QString, QString> identity(const QString& machineId, const QString& fallbackId,
                                           const QString& hostName, const QString& osName);
    // Forgets the computed identity (tests).
    static void resetDevice();
};

} // namespace tirvex
