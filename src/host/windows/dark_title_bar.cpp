// Reading the app mode from the registry and setting the frame's immersive dark mode attribute.
#include "dark_title_bar.h"

#include <windows.h>
#include <dwmapi.h>

namespace tirvex::host::win {

namespace {
// DWMWA_USE_IMMERSIVE_DARK_MODE; older SDK headers do not name it.
constexpr DWORD kImmersiveDarkMode = 20;
} // namespace

std::optional<unsigned long> appsUseLightTheme() {
    DWORD value = 0;
    DWORD size = sizeof(value);
    const LSTATUS status =
        ::RegGetValueW(HKEY_CURRENT_USER, L"Software\\Microsoft\\Windows\\CurrentVersion\\Themes\\Personalize",
                       L"AppsUseLightTheme", RRF_RT_REG_DWORD, nullptr, &value, &size);
    if (status != ERROR_SUCCESS)
        return std::nullopt;
    return value;
}

void applyTitleBarTheme(HWND__* window) {
    const auto light = appsUseLightTheme();
    if (!light || !window)
        return;
    const BOOL dark = *light == 0 ? TRUE : FALSE;
    ::DwmSetWindowAttribute(window, kImmersiveDarkMode, &dark, sizeof(dark));
}

} // namespace tirvex::host::win
