// WinVpn: the tunnel engine. Starts, watches and stops the two core processes for one connection,
// owns the tunnel state and publishes every change of it.
#pragma once

#include "records/bypass_data.h"
#include "records/vpn_server.h"
#include "tunnel/core_control.h"
#include "tunnel/vpn_state.h"
#include "tunnel/win_vpn_setup.h"

#include <QObject>
#include <QPointer>
#include <QProcess>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <qcoro/qcorotask.h>

namespace tirvex {

// Folders, port and waits. Empty folders come from the platform; the waits are the engine's
// own timing and differ from these defaults only in tests.
struct WinVpnOptions {
    QString coreFolder;
    QString dataFolder;
    quint16 controlPort = static_cast<quint16>(kControlPort);
    std::chrono::milliseconds pollInterval{250};
    std::chrono::milliseconds settleWait{300};
    std::chrono::milliseconds retryWait{300};
    std::chrono::milliseconds interruptWait{4000};
    std::chrono::milliseconds forcedWait{2000};
    int attemptPolls = 60;     // polls of attempts 1 and 2
    int lastAttemptPolls = 120; // polls of attempt 3
};

class WinVpn : public QObject {
    Q_OBJECT

public:
    using json = nlohmann::ordered_json;

    using Options = WinVpnOptions;

    // The process-wide engine.
    static WinVpn& instance();

    explicit WinVpn(Options options = {}, std::unique_ptr<WinVpnSetup> setup = nullptr, QObject* parent = nullptr);
    ~WinVpn() override;

    // Stops whatever runs, then tries up to three times to bring the tunnel up; the outcome
    // arrives only as states.
    QCoro::Task<> connect(VpnServer server, std::optional<BypassData> bypass, QString title);
    // Stops everything and ends in `disconnected`.
    QCoro::Task<> disconnect();
    // The core's byte counters while connected, else none.
    QCoro::Task<std::optional<Traffic>> traffic();
    // Ends every core of this program and queues the release of the adapter addresses.
    QCoro::Task<> cleanup();

    const VpnState& state() const { return _state; }
    // The state notifier: stateChanged fires for every change made after connecting to it.
    WinVpn* states() { return this; }

    // One request to the core's control port.
    QCoro::Task<std::optional<json>> _api(QString path);

    QString coreFolder() const;
    QString dataFolder() const;
    const Options& options() const { return _options; }

signals:
    void stateChanged(const tirvex::VpnState& state);
    // Internal: the last stop in flight has finished.
    void stopsSettled();

private:
    bool _current(quint64 generation) const { return generation == _generation && !_cancelled; }
    void _setState(VpnState state);
    void _fail(const QString& message);
    void _rotateLogs();
    QString _writeDocument(const QString& name, const json& doc);
    QCoro::Task<std::optional<QString>> _launch(CoreDocuments docs, quint64 generation, int attempt);
    QProcess* _start(const QString& exe, const QStringList& args, const QString& logName, const QString& name,
                     int attempt, quint64 generation, bool fatalCheck);
    void _pipeLog(QProcess* process, const QString& logName, int attempt,
                  std::function<void(const QString&)> onErr);
    QCoro::Task<bool> _waitReady(quint64 generation, int budget);
    void _died(QProcess* process, const QString& name, int exitCode, quint64 generation);
    QCoro::Task<> _diedWhileConnected(QString name, int exitCode, quint64 generation);
    QCoro::Task<> _kill();
    QCoro::Task<bool> _stopCore(QProcess* core);
    static void _disposeWhenDone(QProcess* process);

    Options _options;
    std::unique_ptr<WinVpnSetup> _setup;
    VpnState _state;
    quint64 _generation = 0;
    bool _cancelled = false;
    std::optional<VpnServer> _server;
    QString _label;
    std::optional<BypassData> _bypass;
    QPointer<QProcess> _core;
    QPointer<QProcess> _xray;
    std::optional<int> _coreExitCode;
    bool _fatal = false;
    int _stopsRunning = 0;
};

} // namespace tirvex
