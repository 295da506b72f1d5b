// Child-process helpers shared by the platform implementations.
#include "platform/tool_run.h"

#include <QDeadlineTimer>
#include <QPointer>
#include <QProcess>
#include <memory>
#include <qcoro/qcoroprocess.h>
#include <qcoro/qcorosignal.h>
#include <qcoro/qcorotimer.h>

namespace tirvex {

// The QPointer turns deletion of the process during the wait into a null check. A null process, or
// one that is already not running, counts as exited at once.
QCoro::Task<bool> waitExited(QProcess* process, std::chrono::milliseconds limit) {
    QPointer<QProcess> p(process);
    if (!p || p->state() == QProcess::NotRunning)
        co_return true;
    // With a timeout, qCoro gives an empty optional when `limit` passes before `finished` is
    // emitted.
    const auto done = co_await qCoro(p.data(), &QProcess::finished, limit);
    // This is also true when the signal was missed but the state already shows NotRunning, or when
    // the process object is gone.
    co_return done.has_value() || !p || p->state() == QProcess::NotRunning;
}

QCoro::Task<bool> waitStarted(QProcess* process, std::chrono::milliseconds limit) {
    // A failed start ends in NotRunning without a `started` signal, so the state is watched.
    QPointer<QProcess> p(process);
    QDeadlineTimer deadline(limit);
    // The state is polled every 5 ms. For example, a limit of 1000 ms means at most about 200
    // checks before giving up.
    while (p && p->state() == QProcess::Starting && !deadline.hasExpired())
        co_await QCoro::sleepFor(std::chrono::milliseconds(5));
    co_return p && p->state() == QProcess::Running;
}

// The arguments are taken by value, so they live in the coroutine frame across the suspensions
// below.
QCoro::Task<std::optional<QByteArray>> runTool(QString program, QStringList args,
                                               std::chrono::milliseconds limit) {
    auto process = std::make_unique<QProcess>();
    process->setProcessChannelMode(QProcess::SeparateChannels);
    // Standard input is the null device, so a tool that reads input sees end of file instead of
    // waiting.
    process->setStandardInputFile(QProcess::nullDevice());
    process->start(program, args, QIODevice::ReadOnly);
    // The same `limit` applies to starting and to running separately. The total wait can therefore
    // approach twice `limit`, plus 2 s after a kill.
    if (!co_await waitStarted(process.get(), limit))
        co_return std::nullopt;
    if (!co_await waitExited(process.get(), limit)) {
        process->kill();
        // The short wait lets the killed process end before the unique_ptr destroys the QProcess.
        co_await waitExited(process.get(), std::chrono::seconds(2));
        co_return std::nullopt;
    }
    // Only standard output is returned. Standard error is kept on its own channel and dropped.
    co_return process->readAllStandardOutput();
}

} // namespace tirvex
