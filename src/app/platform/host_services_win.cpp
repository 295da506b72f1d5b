// The Windows implementation of HostServices.
#include "platform/host_services_win.h"
#include "platform/platform_text.h"
#include "platform/tool_run.h"
#include "platform/windows/console_ctrl.h"

#include <QClipboard>
#include <QCoreApplication>
#include <QDir>
#include <QGuiApplication>
#include <QPointer>
#include <QProcess>
#include <QSysInfo>

namespace tirvex {

QString WinHostServices::coreExecutableName() const { return QStringLiteral("tirvex-core.exe"); }
QString WinHostServices::xrayExecutableName() const { return QStringLiteral("tirvex-xray.exe"); }

QString WinHostServices::coreFolder() const {
    // QDir::toNativeSeparators turns the path into the backslash form.
    return QDir::toNativeSeparators(QCoreApplication::applicationDirPath() + QStringLiteral("/core"));
}

QString WinHostServices::dataFolder() const {
    // When LOCALAPPDATA is unset or empty, the temp folder is used. mkpath runs on every call, and
    // a failure is not reported.
    QString base = qEnvironmentVariable("LOCALAPPDATA");
    if (base.isEmpty())
        base = QDir::tempPath();
    const QString folder = QDir::toNativeSeparators(QDir(base).filePath(QStringLiteral("TirvexVPN")));
    QDir().mkpath(folder);
    return folder;
}

QCoro::Task<QString> WinHostServices::machineId() {
    const auto out = co_await runTool(QStringLiteral("reg"), platform_text::winMachineGuidArgs(),
                                      std::chrono::seconds(10));
    // reg output is decoded with the local code page. No output gives an empty id, so callers use
    // fallbackMachineId.
    co_return out ? platform_text::winMachineGuid(QString::fromLocal8Bit(*out)) : QString();
}

// "win-" plus the host name; deviceId later keeps only its letters and digits.
QString WinHostServices::fallbackMachineId() const { return QStringLiteral("win-") + hostName(); }
QString WinHostServices::hostName() const { return QSysInfo::machineHostName(); }
// The build number decides: kernel version "10.0.22631" gives Windows 11, and "10.0.19045" gives
// Windows 10.
QString WinHostServices::osName() const { return platform_text::windowsName(QSysInfo::kernelVersion()); }

QCoro::Task<std::optional<int>> WinHostServices::pingTool(QString host) {
    // ping waits up to 2000 ms for the echo (-w), inside a 4-second limit on the run. Its output
    // is read in the local code page.
    const auto out = co_await runTool(QStringLiteral("ping"), platform_text::winPingArgs(host),
                                      std::chrono::seconds(4));
    if (!out)
        co_return std::nullopt;
    co_return platform_text::winPingMs(QString::fromLocal8Bit(*out));
}

QCoro::Task<QString> WinHostServices::pickImageFile() {
    // The dialog waits for the user, so the run has no time limit of its own.
    const auto out = co_await runTool(QStringLiteral("powershell"), platform_text::winPickImageArgs(),
                                      std::chrono::hours(24));
    // The script writes the chosen path with no newline and writes nothing on cancel, so a cancel
    // gives an empty path.
    co_return out ? QString::fromUtf8(*out).trimmed() : QString();
}

bool WinHostServices::openLink(const QUrl& url) {
    // The result only tells whether rundll32 could be started, not whether the link was opened.
    return QProcess::startDetached(QStringLiteral("rundll32"),
                                   platform_text::winOpenLinkArgs(url.toString(QUrl::FullyEncoded)));
}

void WinHostServices::copyText(const QString& text) {
    if (QClipboard* clipboard = QGuiApplication::clipboard())
        clipboard->setText(text);
}

QCoro::Task<bool> WinHostServices::interruptCore(QProcess* core, std::chrono::milliseconds wait) {
    QPointer<QProcess> p(core);
    if (!p || p->state() == QProcess::NotRunning)
        co_return true;
    bool attached = false;
    // sendCtrlC reports through attached whether it joined the core's console. That console stays
    // attached while waiting and is detached after the wait, whether or not the core exited.
    const bool sent = win32::sendCtrlC(static_cast<unsigned long>(p->processId()), attached);
    bool exited = false;
    // If Ctrl+C could not be sent, the wait is skipped and false is returned.
    if (sent)
        exited = co_await waitExited(p.data(), wait);
    if (attached)
        win32::detachConsole();
    co_return exited;
}

// On Windows the exit code is shown as reported, and the crash flag is ignored.
int WinHostServices::exitCodeOf(int code, bool) const { return code; }

QCoro::Task<> WinHostServices::endStrayCores(QString) {
    // The data folder is not used here: taskkill matches processes by image name only and, with
    // /T, ends their child processes too.
    co_await runTool(QStringLiteral("taskkill"),
                     platform_text::winTaskkillArgs(coreExecutableName(), xrayExecutableName()),
                     std::chrono::seconds(30));
}

QCoro::Task<> WinHostServices::releaseAddresses(QStringList addresses) {
    // A single PowerShell run handles all the addresses in both policy stores; the script itself
    // suppresses removal errors.
    co_await runTool(QStringLiteral("powershell"), platform_text::winRemoveAddressesArgs(addresses),
                     std::chrono::seconds(10));
}

} // namespace tirvex
