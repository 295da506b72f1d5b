// tirvexctl version: prints the application version.
#include "commands.h"

#include "shell/app_version.h"

#include <cstdio>

namespace {
const bool registered = tirvex::ctl::registerCommand("version", "version", [](const QStringList&) {
    std::printf("%s\n", tirvex::kAppVersion);
    return 0;
});
} // namespace
