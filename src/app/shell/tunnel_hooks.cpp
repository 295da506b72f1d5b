// The hooks in force: the tunnel engine's (clean-up through WinVpn, identity, links and disconnect
// through the facade Vpn) unless a test installs others.
#include "shell/tunnel_hooks.h"
#include "tunnel/tunnel_hooks_impl.h"

namespace tirvex {

namespace {

std::unique_ptr<TunnelHooks>& slot() {
    static std::unique_ptr<TunnelHooks> hooks = makeEngineHooks();
    return hooks;
}

} // namespace

TunnelHooks& tunnelHooks() { return *slot(); }

void setTunnelHooks(std::unique_ptr<TunnelHooks> hooks) {
    if (hooks)
        slot() = std::move(hooks);
}

} // namespace tirvex
