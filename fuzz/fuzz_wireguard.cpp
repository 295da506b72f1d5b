// Fuzz target for WireGuard text: any text either gives an endpoint or raises XrayConfigException;
// finding the host to look up never fails.
#include "tunnel/wireguard.h"
#include "tunnel/xray_config.h"

#include <QString>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    (void)tirvex::wgHostToResolve(text);
    try {
        (void)tirvex::wireguardEndpoint(text, std::nullopt).dump();
        (void)tirvex::wireguardEndpoint(text, QStringLiteral("203.0.113.1")).dump();
    } catch (const tirvex::XrayConfigException& e) {
        if (e.message().isEmpty())
            std::abort();
    }
    return 0;
}
