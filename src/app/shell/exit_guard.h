// The exit hook: a close request waits until the tunnel is down, then lets the window close.
#pragma once

#include <QObject>
#include <QPointer>
#include <QWindow>
#include <qcoro/qcorotask.h>

namespace tirvex {

class ExitGuard : public QObject {
    Q_OBJECT

public:
    explicit ExitGuard(QWindow* window);
    bool closing() const { return _closing; }

signals:
    void tunnelDown();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QCoro::Task<> takeDownThenClose();
    QPointer<QWindow> _window;
    bool _closing = false;
    bool _mayClose = false;
};

} // namespace tirvex
