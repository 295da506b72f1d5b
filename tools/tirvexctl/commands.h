// The command registry of tirvexctl: each command registers a name, a one-line usage and a runner.
#pragma once

#include <QStringList>
#include <functional>
#include <map>
#include <string>

namespace tirvex::ctl {

// Runs one command with the arguments after its name; returns the process exit code.
using Runner = std::function<int(const QStringList& args)>;

struct Command {
    std::string usage;
    Runner run;
};

std::map<std::string, Command>& commands();

// Registers a command at load time: static const bool registered = registerCommand(...);
bool registerCommand(const std::string& name, const std::string& usage, Runner run);

// Removes "--en" from args and puts English in force when it was there.
void takeEnglishSwitch(QStringList& args);

} // namespace tirvex::ctl
