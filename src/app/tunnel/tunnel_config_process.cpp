// The process-wide pieces of the tunnel configuration, tied to this platform's host services:
// the slot in the data folder, the address-release chain and the context of an attempt.
#include "platform/host_services.h"
#include "tunnel/tun_release.h"
#include "tunnel/tun_slot.h"
#include "tunnel/tunnel_config.h"

namespace tirvex {

TunSlot& TunSlot::process() {
    static TunSlot slot(hostServices().dataFolder());
    return slot;
}

TunAddressRelease& TunAddressRelease::process() {
    static auto* chain =
        new TunAddressRelease([](QStringList addresses) { return hostServices().releaseAddresses(addresses); });
    return *chain;
}

ConfigContext ConfigContext::current(const QString& controlSecret, const SocksCredentials& socks) {
    const HostServices& host = hostServices();
    return ConfigContext{TunSlot::process().adapter(), controlSecret, socks,
                         {host.coreExecutableName(), host.xrayExecutableName()}};
}

} // namespace tirvex
