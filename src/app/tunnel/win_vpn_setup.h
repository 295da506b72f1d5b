// What the supervisor needs from the tunnel configuration: the adapter slot, the pending address
// release, the WireGuard host lookup and the two core documents.
#pragma once

#include "records/bypass_data.h"
#include "records/vpn_server.h"
#include "tunnel/tunnel_config.h"

#include <QString>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <qcoro/qcorotask.h>

namespace tirvex {

class WinVpnSetup {
public:
    virtual ~WinVpnSetup() = default;
    // Moves to the next adapter slot and remembers it.
    virtual void nextSlot() = 0;
    // Completes when no address-release job is pending.
    virtual QCoro::Task<> waitForRelease() = 0;
    // Queues the release of every slot address without waiting for it.
    virtual void queueRelease() = 0;
    // The WireGuard endpoint's address when its host name had to be looked up, else none.
    virtual QCoro::Task<std::optional<QString>> resolveHost(QString wireguardText) = 0;
    // Both documents for the current slot. Throws XrayConfigException for unusable links or text.
    virtual CoreDocuments build(const VpnServer& server, const std::optional<BypassData>& bypass,
                                const std::optional<QString>& resolvedHost) = 0;
};

// The setup over this program's tunnel configuration. The slot file lives in `dataFolder` (the
// platform's data folder when empty); the address release is one chain for the process.
std::unique_ptr<WinVpnSetup> makeWinVpnSetup(const QString& dataFolder = {});

} // namespace tirvex
