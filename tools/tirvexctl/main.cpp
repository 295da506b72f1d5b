// tirvexctl COMMAND [ARGS...]: runs one diagnostics command over the application library.
#include "commands.h"

#include <QCoreApplication>
#include <cstdio>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    // mid(1) drops the program name, so the first entry is the command.
    QStringList args = QCoreApplication::arguments().mid(1);
    auto& all = tirvex::ctl::commands();
    if (args.isEmpty() || !all.contains(args.first().toStdString())) {
        std::fputs("usage: tirvexctl COMMAND [ARGS...]\ncommands:\n", stderr);
        // Usages are listed in the map's order, sorted by command name.
        for (const auto& [name, cmd] : all)
            std::fprintf(stderr, "  %s\n", cmd.usage.c_str());
        return 2;
    }
    const std::string name = args.takeFirst().toStdString();
    // Only the arguments after the command name reach its runner, whose return value becomes the
    // exit code.
    return all.at(name).run(args);
}
