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
    // The view (engine) goes first, then the window.
    _engine.reset();
    _window.reset();
}

bool HostWindow::create(const QString& title, QPoint origin, QSize size) {
    _engine.reset();
    _window.reset();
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
    if (_window)
        _window->close();
}

QCoro::Task<> HostWindow::startLibrary() {
    QPointer<HostWindow> self(this);
    const bool ok = co_await startApp(HostContext{_engine.get(), _window.get(), _arguments, {}});
    if (!self)
        co_return;
    if (!ok) {
        std::fputs("Failed to create view controller.\n", stderr);
        emit failed();
        co_return;
    }
    // The view is complete: showing it now makes its first frame the first thing the user sees.
    _window->show();
}

} // namespace tirvex::host
