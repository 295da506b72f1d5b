// Shared test helpers.
#include "support/test_util.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QThread>

namespace tirvex::test {

QString binDir() {
    const QString env = qEnvironmentVariable("TIRVEX_BIN_DIR");
    return env.isEmpty() ? QCoreApplication::applicationDirPath() : env;
}

bool waitUntil(const std::function<bool()>& pred, std::chrono::milliseconds limit) {
    QDeadlineTimer deadline(limit);
    while (!pred()) {
        if (deadline.hasExpired())
            return pred();
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        // deleteLater() is not carried out by processEvents() at this loop level.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QThread::msleep(2);
    }
    return true;
}

} // namespace tirvex::test
