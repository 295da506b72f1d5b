// The hooks in force. Until the tunnel engine installs its implementation there is no tunnel:
// nothing to clean up or take down, no links, and an identity that names only the application.
#include "shell/tunnel_hooks.h"

namespace tirvex {

namespace {

class NoTunnel final : public TunnelHooks {
public:
    QCoro::Task<> cleanup() override { co_return; }
    QCoro::Task<QMap<QString, QString>> device() override {
        co_return QMap<QString, QString>{{QStringLiteral("app_id"), QStringLiteral("com.tirvexnet.vpn")}};
    }
    void onLink(std::function<void(const QString&)>) override {}
    QCoro::Task<std::optional<QString>> takeLink() override { co_return std::nullopt; }
    QCoro::Task<> disconnect() override { co_return; }
};

std::unique_ptr<TunnelHooks>& slot() {
    static std::unique_ptr<TunnelHooks> hooks = std::make_unique<NoTunnel>();
    return hooks;
}

} // namespace

TunnelHooks& tunnelHooks() { return *slot(); }

void setTunnelHooks(std::unique_ptr<TunnelHooks> hooks) {
    if (hooks)
        slot() = std::move(hooks);
}

} // namespace tirvex
