// The one place that picks the platform's implementation of HostServices.
#include "platform/host_services.h"

#if defined(Q_OS_WIN) || defined(_WIN32)
#include "platform/host_services_win.h"
#else
#include "platform/host_services_linux.h"
#endif

namespace tirvex {

namespace {
std::unique_ptr<HostServices>& slot() {
    // Holds the installed services for the whole process. It stays empty until hostServices or
    // setHostServices fills it.
    static std::unique_ptr<HostServices> services;
    return services;
}
} // namespace

std::unique_ptr<HostServices> makePlatformHostServices() {
#if defined(Q_OS_WIN) || defined(_WIN32)
    return std::make_unique<WinHostServices>();
#else
    return std::make_unique<LinuxHostServices>();
#endif
}

HostServices& hostServices() {
    auto& s = slot();
    // The platform's own services are created on first use, and again after setHostServices has
    // installed null.
    if (!s)
        s = makePlatformHostServices();
    return *s;
}

std::unique_ptr<HostServices> setHostServices(std::unique_ptr<HostServices> services) {
    // Ownership of the old object passes to the caller; references taken from hostServices earlier
    // stay usable only while the caller keeps that object alive.
    auto previous = std::move(slot());
    slot() = std::move(services);
    return previous;
}

} // namespace tirvex
