// The tunnel engine's side of the start-up and exit hooks.
#pragma once

#include "shell/tunnel_hooks.h"

#include <memory>

namespace tirvex {

// Hooks over WinVpn (clean-up) and the facade Vpn (identity, links, disconnect).
std::unique_ptr<TunnelHooks> makeEngineHooks();

} // namespace tirvex
