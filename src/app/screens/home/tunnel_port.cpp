// The tunnel port of the running program: every call goes to the facade Vpn.
#include "screens/home/tunnel_port.h"

#include "tunnel/vpn.h"
#include "tunnel/win_vpn.h"

namespace tirvex {

namespace {

// Forwards every call unchanged to the static Vpn facade and keeps no state of its own, so a test
// swaps in a whole other TunnelPort instead of faking Vpn.
class VpnTunnelPort final : public TunnelPort {
public:
    VpnTunnelPort() {
        // Relays the facade's state signal onto this port's own stateChanged, so pages listen to
        // the port alone; with this as context, the connection lasts as long as the port.
        QObject::connect(Vpn::states(), &WinVpn::stateChanged, this, &TunnelPort::stateChanged);
    }

    bool prepare() override { return Vpn::prepare(); }
    QCoro::Task<> connect(VpnServer server, std::optional<BypassData> bypass, QString title) override {
        co_await Vpn::connect(std::move(server), std::move(bypass), std::move(title));
    }
    QCoro::Task<> disconnect() override { co_await Vpn::disconnect(); }
    VpnState current() override { return Vpn::current(); }
    QCoro::Task<std::optional<Traffic>> traffic() override { co_return co_await Vpn::traffic(); }
    QCoro::Task<std::optional<int>> ping(VpnServer server) override { co_return co_await Vpn::ping(std::move(server)); }
    QCoro::Task<bool> openUrl(QString link) override { co_return co_await Vpn::openUrl(std::move(link)); }
    void bgConfigure(const QVariant& apiUrl, const QVariant& credential, const QVariant& device) override {
        Vpn::bgConfigure(apiUrl, credential, device);
    }
    // The answer map is dropped here because the facade's bgProcess takes no argument.
    bool bgProcess(const QVariantMap&) override { return Vpn::bgProcess(); }
};

} // namespace

TunnelPort& TunnelPort::real() {
    // Created on the first call and never deleted, so the port and its signal relay stay up for
    // the rest of the process; the function-local static is initialised only once.
    static VpnTunnelPort* port = new VpnTunnelPort;
    return *port;
}

} // namespace tirvex
