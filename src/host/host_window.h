// The host's one top-level window: the engine's view, hidden until its first frame, then shown.
#pragma once

#include <QObject>
#include <QPoint>
#include <QSize>
#include <QStringList>
#include <memory>
#include <qcoro/qcorotask.h>

class QQmlEngine;
class QQuickWindow;

namespace tirvex::host {

class HostWindow : public QObject {
    Q_OBJECT

public:
    explicit HostWindow(QStringList arguments);
    ~HostWindow() override;

    // Creates the hidden window (origin and size in logical pixels; the platform scales them by
    // the monitor's DPI) and starts the application library inside it.
    bool create(const QString& title, QPoint origin, QSize size);
    QQuickWindow* window() const { return _window.get(); }

    // Asks the window to close, as the user's close button does.
    void requestClose();

signals:
    // The view could not be made; the host exits with code 1.
    void failed();

private:
    QCoro::Task<> startLibrary();

    QStringList _arguments;
    std::unique_ptr<QQmlEngine> _engine;
    std::unique_ptr<QQuickWindow> _window;
    bool _closePending = false;
};

} // namespace tirvex::host
