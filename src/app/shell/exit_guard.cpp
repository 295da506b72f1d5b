// The first close request is held back while the tunnel is taken down; the window then closes itself.
#include "shell/exit_guard.h"
#include "shell/tunnel_hooks.h"

#include <QEvent>

namespace tirvex {

ExitGuard::ExitGuard(QWindow* window) : QObject(window), _window(window) { window->installEventFilter(this); }

bool ExitGuard::eventFilter(QObject* watched, QEvent* event) {
    if (watched == _window && event->type() == QEvent::Close && !_mayClose) {
        event->ignore();
        if (!_closing) {
            _closing = true;
            takeDownThenClose();
        }
        return true;
    }
    return QObject::eventFilter(watched, event);
}

QCoro::Task<> ExitGuard::takeDownThenClose() {
    QPointer<ExitGuard> self(this);
    try {
        co_await tunnelHooks().disconnect();
    } catch (...) {
        // Closing must not be blocked by a failing stop; the next start ends stray cores.
    }
    if (!self)
        co_return;
    _mayClose = true;
    emit tunnelDown();
    // Closed from the event loop, never from inside the close event that started this.
    QMetaObject::invokeMethod(this, [this] {
        if (_window)
            _window->close();
    }, Qt::QueuedConnection);
}

} // namespace tirvex
