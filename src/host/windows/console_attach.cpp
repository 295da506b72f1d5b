// Console attach for a GUI-subsystem program (plain Win32, no Qt).
#include "console_attach.h"

#include <windows.h>

#include <cstdio>
#include <io.h>
#include <iostream>

namespace tirvex::host::win {

namespace {
// Reopens one standard stream on the console; if that fails, makes its descriptor a copy of
// standard output's.
void reopen(FILE* stream, int fd) {
    FILE* unused = nullptr;
    if (freopen_s(&unused, "CONOUT$", "w", stream) != 0)
        _dup2(_fileno(stdout), fd);
}
} // namespace

bool attachConsole() {
    if (!::AttachConsole(ATTACH_PARENT_PROCESS)) {
        if (!::IsDebuggerPresent() || !::AllocConsole())
            return false;
    }
    reopen(stdout, 1);
    reopen(stderr, 2);
    std::ios::sync_with_stdio();
    return true;
}

} // namespace tirvex::host::win
