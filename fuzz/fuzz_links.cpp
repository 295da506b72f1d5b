// Fuzz target for share links: any text either becomes an outbound or raises XrayConfigException.
#include "tunnel/xray_config.h"

#include <QString>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QString link = QString::fromUtf8(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    try {
        const auto doc = tirvex::buildXrayDocument(link, {QStringLiteral("10.0.0.0/8")}, {QStringLiteral("a.com")});
        // Whatever is accepted must be writable as JSON text.
        (void)doc.dump();
    } catch (const tirvex::XrayConfigException& e) {
        if (e.message().isEmpty())
            std::abort();
    }
    return 0;
}
