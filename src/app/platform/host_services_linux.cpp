// The Linux implementation of HostServices.
#include "platform/host_services_linux.h"

#if !defined(_WIN32)

#include "platform/image_dialog.h"
#include "platform/platform_text.h"
#include "platform/tool_run.h"

#include <QClipboard>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QPointer>
#include <QProcess>
#include <QStandardPaths>
#include <QSysInfo>
#include <qcoro/qcorotimer.h>

#include <signal.h>
#include <sys/types.h>
#include <unistd.h>

namespace tirvex {

namespace {

QByteArray readSmallFile(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    // At most 64 KiB is read. A missing or unreadable file gives an empty array, which callers
    // treat as absent.
    return f.read(64 * 1024);
}

// A process that is gone or only a zombie waiting to be reaped counts as ended.
bool processEnded(qint64 pid) {
    const QByteArray stat = readSmallFile(QStringLiteral("/proc/%1/stat").arg(pid));
    // An empty stat means /proc has no readable entry for the pid, so the process is counted as
    // gone.
    if (stat.isEmpty())
        return true;
    // The state letter sits two places after the last ')', because the command name in parentheses
    // may itself contain ')' or spaces. Example: "123 (a) b) Z 1" yields 'Z'.
    const int close = stat.lastIndexOf(')');
    return close >= 0 && close + 2 < stat.size() && stat.at(close + 2) == 'Z';
}

} // namespace

QString LinuxHostServices::coreExecutableName() const { return QStringLiteral("tirvex-core"); }
QString LinuxHostServices::xrayExecutableName() const { return QStringLiteral("tirvex-xray"); }

QString LinuxHostServices::coreFolder() const {
    return QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("core"));
}

QString LinuxHostServices::dataFolder() const {
    // When no generic data location is writable, the temp folder is used. mkpath runs on every
    // call; a failure there is not reported.
    QString base = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    if (base.isEmpty())
        base = QDir::tempPath();
    const QString folder = QDir(base).filePath(QStringLiteral("TirvexVPN"));
    QDir().mkpath(folder);
    return folder;
}

QCoro::Task<QString> LinuxHostServices::machineId() {
    // The first file whose first line is exactly 32 hex digits wins. If neither file qualifies,
    // the result is empty and callers fall back to fallbackMachineId.
    for (const char* path : {"/etc/machine-id", "/var/lib/dbus/machine-id"}) {
        const QString id = platform_text::linuxMachineId(readSmallFile(QString::fromLatin1(path)));
        if (!id.isEmpty())
            co_return id;
    }
    co_return QString();
}

QString LinuxHostServices::fallbackMachineId() const { return QStringLiteral("linux-") + hostName(); }
QString LinuxHostServices::hostName() const { return QSysInfo::machineHostName(); }
QString LinuxHostServices::osName() const { return QSysInfo::prettyProductName(); }

QCoro::Task<std::optional<int>> LinuxHostServices::pingTool(QString host) {
    // ping's own wait is 2 seconds (-W 2) inside a 4-second limit on the run. When runTool gives
    // no output, the result is none.
    const auto out = co_await runTool(QStringLiteral("ping"), platform_text::linuxPingArgs(host),
                                      std::chrono::seconds(4));
    if (!out)
        co_return std::nullopt;
    co_return platform_text::linuxPingMs(QString::fromUtf8(*out));
}

QCoro::Task<QString> LinuxHostServices::pickImageFile() { return askForImageFile(); }

bool LinuxHostServices::openLink(const QUrl& url) { return QDesktopServices::openUrl(url); }

void LinuxHostServices::copyText(const QString& text) {
    if (QClipboard* clipboard = QGuiApplication::clipboard())
        clipboard->setText(text);
}

QCoro::Task<bool> LinuxHostServices::interruptCore(QProcess* core, std::chrono::milliseconds wait) {
    // The QPointer notices if the QProcess is deleted while this coroutine is suspended. A process
    // that is not running counts as already stopped.
    QPointer<QProcess> p(core);
    if (!p || p->state() == QProcess::NotRunning)
        co_return true;
    const qint64 pid = p->processId();
    // A pid of 0 or less means there is no system process to signal. If kill fails, false is
    // returned without waiting.
    if (pid <= 0 || ::kill(static_cast<pid_t>(pid), SIGINT) != 0)
        co_return false;
    co_return co_await waitExited(p.data(), wait);
}

// Example: a core ended by SIGKILL is crashed with code 9 and is shown as -9.
int LinuxHostServices::exitCodeOf(int code, bool crashed) const { return crashed ? -code : code; }

QCoro::Task<> LinuxHostServices::endStrayCores(QString dataFolder) {
    // Processes are matched first by the kernel's comm name, then confirmed by their arguments
    // through linuxIsOwnCore.
    const QStringList names{coreExecutableName(), xrayExecutableName()};
    const qint64 self = QCoreApplication::applicationPid();
    QList<qint64> ended;
    const QStringList entries = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString& entry : entries) {
        bool numeric = false;
        const qint64 pid = entry.toLongLong(&numeric);
        // This skips non-numeric /proc entries such as "self", and this program's own pid.
        if (!numeric || pid == self)
            continue;
        const QString comm = QString::fromUtf8(readSmallFile(QStringLiteral("/proc/%1/comm").arg(pid))).trimmed();
        if (!names.contains(comm))
            continue;
        QStringList args;
        // cmdline is NUL-separated. Its trailing NUL yields an empty last argument, which cannot
        // match the data folder.
        for (const QByteArray& a : readSmallFile(QStringLiteral("/proc/%1/cmdline").arg(pid)).split('\0'))
            args << QString::fromUtf8(a);
        // SIGKILL goes only to processes that pass linuxIsOwnCore. Only those whose kill call
        // succeeded are polled below.
        if (platform_text::linuxIsOwnCore(comm, args, names, dataFolder) &&
            ::kill(static_cast<pid_t>(pid), SIGKILL) == 0)
            ended << pid;
    }
    // Like taskkill, return once the processes are really gone (at most about 2 seconds).
    for (int i = 0; i < 40 && !ended.isEmpty(); ++i) {
        // A zombie counts as ended: it no longer runs and only waits to be reaped.
        ended.removeIf([](qint64 pid) { return processEnded(pid); });
        if (!ended.isEmpty())
            co_await QCoro::sleepFor(std::chrono::milliseconds(50));
    }
}

QCoro::Task<> LinuxHostServices::releaseAddresses(QStringList addresses) {
    const QString ip = QStringLiteral("ip");
    // "-o" prints one line per address and "-4" limits the list to IPv4, the line form that
    // linuxAddressesOnDevices parses.
    const QStringList show = QString::fromLatin1("-o -4 addr show").split(QLatin1Char(' '));
    const auto out = co_await runTool(ip, show, std::chrono::seconds(5));
    if (!out)
        co_return;
    const auto found = platform_text::linuxAddressesOnDevices(QString::fromUtf8(*out), addresses);
    // Each match becomes "ip addr del a.b.c.d/len dev name". The runs are sequential, up to 5
    // seconds each, and their results are not checked.
    for (const auto& entry : found) {
        QStringList del = QString::fromLatin1("addr del").split(QLatin1Char(' '));
        del << entry.second << QString::fromLatin1("dev") << entry.first;
        co_await runTool(ip, del, std::chrono::seconds(5));
    }
}

} // namespace tirvex

#endif
