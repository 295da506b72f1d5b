// Windows side of the host: console, COM, arguments, and the title bar that follows the app mode.
#include "../host_args.h"
#include "../host_platform.h"
#include "../host_window.h"
#include "args_utf8_win.h"
#include "console_attach.h"
#include "dark_title_bar.h"

#include <QAbstractNativeEventFilter>
#include <QGuiApplication>
#include <QQuickWindow>
#include <windows.h>
#include <objbase.h>

namespace tirvex::host {

namespace {

// Applies the theme again when the system's colours or settings change.
class ThemeFollower final : public QAbstractNativeEventFilter {
public:
    explicit ThemeFollower(QWindow* window) : _window(window) {}
    bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override {
        if (type != "windows_generic_MSG" || !_window)
            return false;
        const MSG* msg = static_cast<const MSG*>(message);
        const HWND hwnd = reinterpret_cast<HWND>(_window->winId());
        if (msg->hwnd == hwnd && (msg->message == WM_DWMCOLORIZATIONCOLORCHANGED || msg->message == WM_SETTINGCHANGE))
            win::applyTitleBarTheme(hwnd);
        return false;
    }

private:
    QWindow* _window;
};

} // namespace

QStringList processArguments(int, char**) {
    return argumentsFromUtf8([] {
        std::vector<std::string> args{""}; // the program path, dropped by the conversion
        for (std::string& a : win::commandLineArguments(::GetCommandLineW()))
            args.push_back(std::move(a));
        return args;
    }());
}

void prepareProcess() {
    win::attachConsole();
    ::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
}

void attachPlatform(HostWindow&) {}

void decorateWindow(HostWindow& host) {
    if (QQuickWindow* w = host.window()) {
        win::applyTitleBarTheme(reinterpret_cast<HWND>(w->winId()));
        qApp->installNativeEventFilter(new ThemeFollower(w));
    }
}

} // namespace tirvex::host
