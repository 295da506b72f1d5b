// The Linux implementation of HostServices: /etc/machine-id, iputils ping, a Qt Quick file dialog,
// the desktop's link handler, SIGINT then SIGKILL for cores, and "ip" for adapter addresses.
#pragma once

#include "platform/host_services.h"

namespace tirvex {

class LinuxHostServices : public HostServices {
public:
    QString coreExecutableName() const override;
    QString xrayExecutableName() const override;
    QString coreFolder() const override;
    QString dataFolder() const override;
    QCoro::Task<QString> machineId() override;
    QString fallbackMachineId() const override;
    QString hostName() const override;
    QString osName() const override;
    QCoro::Task<std::optional<int>> pingTool(QString host) override;
    QCoro::Task<QString> pickImageFile() override;
    bool openLink(const QUrl& url) override;
    void copyText(const QString& text) override;
    QCoro::Task<bool> interruptCore(QProcess* core, std::chrono::milliseconds wait) override;
    int exitCodeOf(int code, bool crashed) const override;
    QCoro::Task<> endStrayCores(QString dataFolder) override;
    QCoro::Task<> releaseAddresses(QStringList addresses) override;
};

} // namespace tirvex
