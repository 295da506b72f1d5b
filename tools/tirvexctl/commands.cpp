// The command registry.
#include "commands.h"

#include "i18n/i18n.h"

namespace tirvex::ctl {

std::map<std::string, Command>& commands() {
    // A function-local static exists before the first registerCommand call, whatever order the
    // command files' statics are initialized in.
    static std::map<std::string, Command> all;
    return all;
}

bool registerCommand(const std::string& name, const std::string& usage, Runner run) {
    // Registering a name again replaces its earlier usage and runner.
    commands()[name] = Command{usage, std::move(run)};
    return true;
}

void takeEnglishSwitch(QStringList& args) {
    // Every "--en" is removed; English is only switched on here, never off.
    if (args.removeAll(QStringLiteral("--en")) > 0)
        I18n::instance().set(true);
}

} // namespace tirvex::ctl
