// Console set-up of the Windows host: output goes to the console of the parent, if any.
#pragma once

namespace tirvex::host::win {

// Attaches to the parent process's console. Without one, and only under a debugger, opens a
// new console. When a console was obtained, standard output and error are reopened on it.
// Returns true when the standard streams now reach a console.
bool attachConsole();

} // namespace tirvex::host::win
