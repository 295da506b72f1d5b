// The process command line as UTF-8 arguments, from the wide command line.
#pragma once

#include <string>
#include <vector>

namespace tirvex::host::win {

// Splits the command line with the shell's rules, drops the program path and converts each
// argument strictly (one that is not valid UTF-16 becomes empty). Empty when splitting fails.
std::vector<std::string> commandLineArguments(const wchar_t* commandLine);

} // namespace tirvex::host::win
