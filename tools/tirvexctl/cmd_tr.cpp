// tirvexctl tr [--en] TEXT: prints the text as the translator shows it (English in force with --en).
#include "commands.h"

#include "i18n/tr.h"

#include <cstdio>

namespace {
const bool registered = tirvex::ctl::registerCommand("tr", "tr [--en] TEXT", [](const QStringList& argsIn) {
    QStringList args = argsIn;
    tirvex::ctl::takeEnglishSwitch(args);
    if (args.isEmpty()) {
        std::fputs("usage: tirvexctl tr [--en] TEXT\n", stderr);
        return 2;
    }
    // Several arguments are one text with single spaces between them; quote to keep other spacing.
    std::printf("%s\n", tirvex::tr(args.join(u' ')).toUtf8().constData());
    return 0;
});
} // namespace
