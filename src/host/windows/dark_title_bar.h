// The window frame follows the system's app mode: dark title bar when apps use the dark theme.
#pragma once

#include <optional>

struct HWND__;

namespace tirvex::host::win {

// "AppsUseLightTheme" of the current user, or none when it cannot be read.
std::optional<unsigned long> appsUseLightTheme();

// Dark frame when the value is 0, light otherwise; nothing changes when the value is unreadable.
void applyTitleBarTheme(HWND__* window);

} // namespace tirvex::host::win
