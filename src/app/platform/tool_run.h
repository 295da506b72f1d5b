// Running a system tool as a child process and collecting its standard output within a time limit.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <chrono>
#include <optional>
#include <qcoro/qcorotask.h>

class QProcess;

namespace tirvex {

// Runs program with args; its standard output once it has exited, or none when it could not
// start or did not finish within `limit` (it is then ended by force). Never raises.
QCoro::Task<std::optional<QByteArray>> runTool(QString program, QStringList args,
                                               std::chrono::milliseconds limit);

// Waits until a just started process runs (true) or has failed to start (false), at most `limit`.
QCoro::Task<bool> waitStarted(QProcess* process, std::chrono::milliseconds limit);

// Waits until process has exited or `limit` passes; true when it is not running (also when it
// never started). The process must outlive the wait.
QCoro::Task<bool> waitExited(QProcess* process, std::chrono::milliseconds limit);

} // namespace tirvex
