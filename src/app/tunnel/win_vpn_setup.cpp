// The supervisor's view of the tunnel configuration: slot, address release, host lookup, documents.
#include "tunnel/win_vpn_setup.h"
#include "platform/host_services.h"
#include "tunnel/core_control.h"
#include "tunnel/tun_release.h"
#include "tunnel/tun_slot.h"
#include "tunnel/wireguard.h"

namespace tirvex {

namespace {

// Address releases go through the process's one release chain.
TunAddressRelease& releaseChain() { return TunAddressRelease::process(); }

// Implements every WinVpnSetup call by forwarding it to the slot file, the process-wide release
// chain, the WireGuard resolver or the config builders; the slot is the only state it keeps.
class ConfigSetup final : public WinVpnSetup {
public:
    // An empty dataFolder falls back to the platform's data folder, so the slot file lands where
    // makeWinVpnSetup's contract says it does.
    explicit ConfigSetup(const QString& dataFolder)
        : _slot(dataFolder.isEmpty() ? hostServices().dataFolder() : dataFolder) {}
    void nextSlot() override { _slot.nextSlot(); }
    // Hands back the chain's own task without awaiting it, so the caller decides when to wait for
    // pending releases.
    QCoro::Task<> waitForRelease() override { return releaseChain().waitPending(); }
    void queueRelease() override { releaseChain().freeTunAddresses(); }
    QCoro::Task<std::optional<QString>> resolveHost(QString wireguardText) override {
        return resolveWgHost(std::move(wireguardText));
    }
    CoreDocuments build(const VpnServer& server, const std::optional<BypassData>& bypass,
                        const std::optional<QString>& resolvedHost) override {
        // The context is rebuilt on every call, so a build after nextSlot always uses the new
        // slot's adapter, never the one from the previous attempt.
        const ConfigContext context{_slot.adapter(), controlSecret(), socksCredentials(),
                                    {hostServices().coreExecutableName(), hostServices().xrayExecutableName()}};
        return configs(server, bypass, resolvedHost, context);
    }

private:
    TunSlot _slot;
};

} // namespace

std::unique_ptr<WinVpnSetup> makeWinVpnSetup(const QString& dataFolder) {
    return std::make_unique<ConfigSetup>(dataFolder);
}

} // namespace tirvex
