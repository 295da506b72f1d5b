// The tunnel facade: forwarding to WinVpn and the system services behind the platform layer.
#include "tunnel/vpn.h"
#include "platform/host_services.h"
#include "platform/platform_text.h"
#include "tunnel/core_control.h"
#include "tunnel/win_vpn.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTcpSocket>
#include <memory>
#include <qcoro/qcoroabstractsocket.h>

namespace tirvex {

namespace {
// A function-local static, so the identity outlives each call. It stays empty until device() first
// completes or after resetDevice().
std::optional<QMap<QString, QString>>& deviceCache() {
    static std::optional<QMap<QString, QString>> cache;
    return cache;
}
} // namespace

QCoro::Task<> Vpn::connect(VpnServer server, std::optional<BypassData> bypass, QString title) {
    return WinVpn::instance().connect(std::move(server), std::move(bypass), std::move(title));
}

QCoro::Task<> Vpn::disconnect() { return WinVpn::instance().disconnect(); }
const VpnState& Vpn::current() { return WinVpn::instance().state(); }
WinVpn* Vpn::states() { return WinVpn::instance().states(); }
QCoro::Task<std::optional<Traffic>> Vpn::traffic() { return WinVpn::instance().traffic(); }

QCoro::Task<std::optional<int>> Vpn::ping(VpnServer server) {
    if (server.host.isEmpty())
        co_return std::nullopt;
    // Only a non-WireGuard server with a port in 1..65535 is timed by a TCP connect. Any other
    // port, and every WireGuard server, falls through to the system ping tool.
    if (!server.isWireguard() && server.port > 0 && server.port <= 65535) {
        auto socket = std::make_unique<QTcpSocket>();
        QElapsedTimer clock;
        clock.start();
        // No limit of its own: the system's connect time-out applies (bounded here all the same).
        const bool connected =
            co_await connectTcp(socket.get(), server.host, static_cast<quint16>(server.port), std::chrono::seconds(75));
        // The elapsed time is read before the socket is aborted. It is only returned when the
        // connect succeeded.
        const qint64 ms = clock.elapsed();
        socket->abort();
        co_return connected ? std::optional<int>(static_cast<int>(ms)) : std::nullopt;
    }
    // A host that looks like an option is never handed to the tool.
    if (server.host.startsWith(QLatin1Char('-')))
        co_return std::nullopt;
    co_return co_await hostServices().pingTool(server.host);
}

QMap<QString, QString> Vpn::identity(const QString& machineId, const QString& fallbackId, const QString& hostName,
                                     const QString& osName) {
    return {{QStringLiteral("id"), platform_text::deviceId(machineId, fallbackId)},
            {QStringLiteral("model"), QStringLiteral("PC ") + hostName},
            {QStringLiteral("os"), osName},
            {QStringLiteral("app_id"), QStringLiteral("com.tirvexnet.vpn")}};
}

// The cache is filled only after machineId() resumes. Calls made while the first one is still
// waiting each compute the identity again.
QCoro::Task<QMap<QString, QString>> Vpn::device() {
    if (deviceCache())
        co_return *deviceCache();
    HostServices& host = hostServices();
    const QString machineId = co_await host.machineId();
    const auto id = identity(machineId, host.fallbackMachineId(), host.hostName(), host.osName());
    deviceCache() = id;
    co_return id;
}

void Vpn::resetDevice() { deviceCache().reset(); }

QCoro::Task<> Vpn::share(QString text) {
    hostServices().copyText(text);
    co_return;
}

// The size is checked twice. QFileInfo rejects a file that is already too large, and reading one
// byte past the limit catches a file that grew after that check. A file of exactly kMaxImageBytes
// passes.
std::optional<QByteArray> Vpn::readImage(const QString& path) {
    const QFileInfo info(path);
    if (path.isEmpty() || !info.isFile() || info.size() > platform_text::kMaxImageBytes)
        return std::nullopt;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    QByteArray bytes = file.read(platform_text::kMaxImageBytes + 1);
    if (bytes.size() > platform_text::kMaxImageBytes)
        return std::nullopt;
    return bytes;
}

QCoro::Task<std::optional<QByteArray>> Vpn::pickImage() {
    // Surrounding white space in the picked path is removed. An empty answer, meaning nothing was
    // picked, gives none.
    const QString path = (co_await hostServices().pickImageFile()).trimmed();
    if (path.isEmpty())
        co_return std::nullopt;
    co_return readImage(path);
}

QCoro::Task<bool> Vpn::openUrl(QString link) {
    // openableLink decides which links may be opened. Any exception from the host service becomes
    // false instead of escaping the task.
    const auto url = platform_text::openableLink(link);
    if (!url)
        co_return false;
    try {
        co_return hostServices().openLink(*url);
    } catch (...) {
        co_return false;
    }
}

// Links are never queued on this platform, so there is never one to take.
QCoro::Task<std::optional<QString>> Vpn::takeLink() { co_return std::nullopt; }

} // namespace tirvex
