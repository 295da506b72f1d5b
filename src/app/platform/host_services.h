// HostServices: every operating-system service the tunnel engine and the facade need, behind one interface.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <chrono>
#include <memory>
#include <optional>
#include <qcoro/qcorotask.h>

class QProcess;

namespace tirvex {

class HostServices {
public:
    virtual ~HostServices() = default;

    // File names of the two core executables inside the core folder.
    virtual QString coreExecutableName() const = 0;
    virtual QString xrayExecutableName() const = 0;
    // The folder beside the program that holds the cores (also their working folder).
    virtual QString coreFolder() const = 0;
    // The folder for the cores' documents, logs and the slot file, created when missing.
    virtual QString dataFolder() const = 0;

    // The machine identifier as the system reports it, or empty when it cannot be read.
    virtual QCoro::Task<QString> machineId() = 0;
    // The identifier text used when the machine identifier is empty.
    virtual QString fallbackMachineId() const = 0;
    virtual QString hostName() const = 0;
    // The operating system's name as sent to the panel.
    virtual QString osName() const = 0;

    // One echo with the system ping tool; the round trip in milliseconds, or none. The caller has
    // checked that host does not begin with "-".
    virtual QCoro::Task<std::optional<int>> pingTool(QString host) = 0;
    // Asks the user for an image file; its path, or empty when cancelled or impossible.
    virtual QCoro::Task<QString> pickImageFile() = 0;
    // Hands an already vetted link to the system; true when that worked.
    virtual bool openLink(const QUrl& url) = 0;
    // Puts plain text on the clipboard.
    virtual void copyText(const QString& text) = 0;

    // Asks a running core to stop (console Ctrl+C / SIGINT) and waits up to `wait` for it to
    // exit; true when it did. Never raises; the process is left running on failure.
    virtual QCoro::Task<bool> interruptCore(QProcess* core, std::chrono::milliseconds wait) = 0;
    // The exit code shown for a finished process (`crashed`: it did not exit by itself; on Linux the
    // code is then the signal number, shown negated).
    virtual int exitCodeOf(int code, bool crashed) const = 0;
    // Ends by force every core process of this program (the ones started for dataFolder).
    virtual QCoro::Task<> endStrayCores(QString dataFolder) = 0;
    // Removes the given adapter addresses from the system, within 10 seconds; failures ignored.
    virtual QCoro::Task<> releaseAddresses(QStringList addresses) = 0;
};

// The services of this platform; tests may replace them.
HostServices& hostServices();
// Installs other services (null restores the platform's own) and returns the previous ones.
std::unique_ptr<HostServices> setHostServices(std::unique_ptr<HostServices> services);
// A fresh instance of this platform's own implementation.
std::unique_ptr<HostServices> makePlatformHostServices();

} // namespace tirvex
