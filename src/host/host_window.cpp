// Creating the window and the engine, starting the library, showing the window when the view is ready.
#include "host_window.h"

#include "shell/startup.h"

#include <QCoreApplication>
#include <QPointer>
#include <QQmlEngine>
#include <QQuickWindow>
#include <cstdio>

namespace tirvex::host {

HostWindow::HostWindow(QStringList arguments) : _arguments(std::move(arguments)) {}

HostWindow::~HostWindow() {
    // The window takes the screen tree with it while the engine that made it still exists;
    // the engine goes right after.
    _window.reset();
    _engine.reset();
}

bool HostWindow::create(const QString& title, QPoint origin, QSize size) {
    _window.reset();
    _engine.reset();
    _window = std::make_unique<QQuickWindow>();
    _window->setTitle(title);
    _window->setGeometry(QRect(origin, size));
    _engine = std::make_unique<QQmlEngine>();
    _engine->setIncubationController(_window->incubationController());
    QObject::connect(_engine.get(), &QQmlEngine::quit, QCoreApplication::instance(), &QCoreApplication::quit);
    startLibrary();
    return true;
}

void HostWindow::requestClose() {
    // Before the window is shown the library is still starting: close as soon as it is up,
    // so that the close passes through its exit hook.
    if (_window && _window->isVisible())
        _window->close();
    else
        _closePending = true;
}

QCoro::Task<> HostWindow::startLibrary() {
    QPointer<HostWindow> self(this);
    // TIRVEX_ROOT_QML names another root component: a development switch, never set in use.
    // The context is a named local: GCC 12 destroys aggregate temporaries inside a co_await
    // expression twice.
    HostContext context{_engine.get(), _window.get(), _arguments, {}, QUrl(qEnvironmentVariable("TIRVEX_ROOT_QML"))};
    const bool ok = co_await startApp(std::move(context));
    if (!self)
        co_return;
    if (!ok) {
        std::fputs("Failed to create view controller.\n", stderr);
        emit failed();
        co_return;
    }
    // The view is complete: showing it now makes its first frame the first thing the user sees.
    _window->show();
    if (_closePending)
        QMetaObject::invokeMethod(this, &HostWindow::requestClose, Qt::QueuedConnection);
}

} // namespace tirvex::host
