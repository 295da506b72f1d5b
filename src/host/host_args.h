// Conversion of the command line into the engine's argument list.
#pragma once

#include <QStringList>
#include <string>
#include <vector>

namespace tirvex::host {

// Drops the program path; every argument that is not valid UTF-8 becomes the empty string.
QStringList argumentsFromUtf8(const std::vector<std::string>& argv);

// The process's own arguments, converted as above (the Windows build reads the wide command line).
QStringList processArguments(int argc, char** argv);

} // namespace tirvex::host
