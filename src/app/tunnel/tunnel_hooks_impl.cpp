// Start-up and exit hooks backed by the tunnel engine.
#include "tunnel/tunnel_hooks_impl.h"
#include "tunnel/vpn.h"
#include "tunnel/win_vpn.h"

namespace tirvex {

namespace {

// Forwards each hook. Clean-up goes to the WinVpn singleton and the rest to the static Vpn facade,
// where onLink ignores its callback and takeLink always answers none.
class EngineHooks final : public TunnelHooks {
public:
    QCoro::Task<> cleanup() override { return WinVpn::instance().cleanup(); }
    QCoro::Task<QMap<QString, QString>> device() override { return Vpn::device(); }
    void onLink(std::function<void(const QString&)> callback) override { Vpn::onLink(std::move(callback)); }
    QCoro::Task<std::optional<QString>> takeLink() override { return Vpn::takeLink(); }
    QCoro::Task<> disconnect() override { return Vpn::disconnect(); }
};

} // namespace

// Each call returns a new, independent hooks object.
std::unique_ptr<TunnelHooks> makeEngineHooks() { return std::make_unique<EngineHooks>(); }

} // namespace tirvex
