// The host's platform side: process preparation before the application object, window extras after.
#pragma once

namespace tirvex::host {

class HostWindow;

// Console and COM on Windows; nothing on Linux.
void prepareProcess();
// Before the window exists. Linux: SIGINT and SIGTERM close the window (through the exit hook,
// so a running tunnel is taken down first). Windows: nothing.
void attachPlatform(HostWindow& host);
// After the window exists. Windows: the dark title bar that follows the system setting.
void decorateWindow(HostWindow& host);

} // namespace tirvex::host
