// The host's platform side: process preparation before the application object, window extras after.
#pragma once

namespace tirvex::host {

class HostWindow;

// Console and COM on Windows; nothing on Linux.
void prepareProcess();
// Windows: dark title bar that follows the system setting. Linux: SIGINT and SIGTERM close the window
// (through the exit hook, so a running tunnel is taken down first).
void attachPlatform(HostWindow& host);

} // namespace tirvex::host
