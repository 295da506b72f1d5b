// tirvexctl link [--en] URL: prints the Xray document of a share link, or why it cannot be used.
#include "commands.h"

#include "tunnel/xray_config.h"

#include <cstdio>

namespace {
const bool registered = tirvex::ctl::registerCommand("link", "link [--en] URL", [](const QStringList& given) {
    QStringList args = given;
    tirvex::ctl::takeEnglishSwitch(args);
    if (args.size() != 1) {
        std::fputs("usage: tirvexctl link [--en] URL\n", stderr);
        return 2;
    }
    try {
        const QByteArray out = tirvex::buildXrayConfig(args.first(), {}, {}).toUtf8();
        std::printf("%s\n", out.constData());
        return 0;
    } catch (const tirvex::XrayConfigException& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 3;
    }
});
} // namespace
