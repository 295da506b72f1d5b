// Console control events for stopping a console child gracefully on Windows. Plain C++ over the
// four kernel32 console functions, looked up by name on first use; no Qt.
#pragma once

namespace tirvex::win32 {

// Leaves this process's console, attaches to the console of process `pid`, makes this process
// ignore Ctrl+C and sends Ctrl+C to that console's process group. Returns whether the event was
// sent. `attached` tells whether attaching worked; when it did, call detachConsole() afterwards,
// whatever the result.
bool sendCtrlC(unsigned long pid, bool& attached);

// Leaves the borrowed console and restores this process's own Ctrl+C handling. Errors are ignored.
void detachConsole();

} // namespace tirvex::win32
