// The connect sequence, readiness wait, death handler and stopping of the two cores.
#include "tunnel/win_vpn.h"
#include "i18n/tr.h"
#include "platform/host_services.h"
#include "platform/tool_run.h"
#include <qcoro/qcoroprocess.h>
#include "tunnel/xray_config.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <qcoro/qcorosignal.h>
#include <qcoro/qcorotimer.h>

namespace tirvex {

namespace {

const QString kCoreMissing = QStringLiteral(
    "فایلهای هستهی اتصال کنار برنامه پیدا نشد؛ برنامه را دوباره نصب کنید.");
const QString kLaunchFailed = QStringLiteral("اتصال برقرار نشد: ");
const QString kTimedOut = QStringLiteral("اتصال در زمان مقرر برقرار نشد؛ لاگ: ");
const QString kCoreStopped = QStringLiteral("هستهی اتصال متوقف شد (کد ");
const QString kStoppedCode = QStringLiteral(" متوقف شد (کد ");
const QString kLogSuffix = QStringLiteral("). لاگ: ");

// With no file name the folder itself is returned. Either way the separators are made native, for
// paths shown to the user and passed to the cores.
QString nativePath(const QString& folder, const QString& file = {}) {
    return QDir::toNativeSeparators(file.isEmpty() ? folder : QDir(folder).filePath(file));
}

} // namespace

// The engine is created on first use and never deleted, so its destructor does not run at exit.
WinVpn& WinVpn::instance() {
    static WinVpn* engine = new WinVpn();
    return *engine;
}

// The setup object defaults to one made for the configured data folder. The metatype registrations
// let VpnState and Traffic travel through queued signal connections.
WinVpn::WinVpn(Options options, std::unique_ptr<WinVpnSetup> setup, QObject* parent)
    : QObject(parent), _options(std::move(options)), _setup(setup ? std::move(setup) : makeWinVpnSetup(_options.dataFolder)) {
    qRegisterMetaType<VpnState>();
    qRegisterMetaType<Traffic>();
}

// Disconnecting from this engine first keeps the finished signals of the killed cores from
// reaching _died while the engine is being destroyed.
WinVpn::~WinVpn() {
    // Destroying the engine ends its cores at once (QProcess waits for a killed child).
    for (QProcess* p : {_xray.data(), _core.data()}) {
        if (!p)
            continue;
        p->disconnect(this);
        p->kill();
        p->waitForFinished(_options.forcedWait.count());
    }
}

QString WinVpn::coreFolder() const {
    return _options.coreFolder.isEmpty() ? hostServices().coreFolder() : _options.coreFolder;
}

// The configured folder is created on every call, so writers can rely on it existing.
QString WinVpn::dataFolder() const {
    if (_options.dataFolder.isEmpty())
        return hostServices().dataFolder();
    QDir().mkpath(_options.dataFolder);
    return _options.dataFolder;
}

// An unchanged state emits nothing, so listeners see each distinct state once.
void WinVpn::_setState(VpnState state) {
    if (state == _state)
        return;
    _state = std::move(state);
    emit stateChanged(_state);
}

// Keeps the current server id and label so the screens can show which attempt failed.
void WinVpn::_fail(const QString& message) {
    VpnState s;
    s.status = VpnStatus::error;
    if (_server)
        s.serverId = _server->id;
    s.label = _label;
    s.error = message;
    _setState(std::move(s));
}

// Any earlier tunnel is torn down first. Each connect then takes a new generation `g`, and after
// every suspension the attempt gives up silently once a disconnect or newer connect has raised
// _generation, or the engine is gone.
QCoro::Task<> WinVpn::connect(VpnServer server, std::optional<BypassData> bypass, QString title) {
    QPointer<WinVpn> self(this);
    co_await disconnect();
    if (!self)
        co_return;
    const quint64 g = ++_generation;
    _server = server;
    _label = title + QStringLiteral(" · ") + server.title;
    _bypass = bypass;
    _cancelled = false;
    _setState(VpnState{VpnStatus::connecting, server.id, _label, std::nullopt, std::nullopt});

    // A missing core executable fails at once, before logs are rotated or a slot is used.
    const QString coreExe = QDir(coreFolder()).filePath(hostServices().coreExecutableName());
    if (!QFileInfo::exists(coreExe)) {
        _fail(tirvex::tr(kCoreMissing));
        co_return;
    }
    // Logs are rotated once per connect, so all attempts append to the same fresh files under
    // their own headers.
    _rotateLogs();
    _setup->nextSlot();

    std::optional<QString> host;
    // A WireGuard host is resolved once and reused by every attempt.
    if (server.isWireguard()) {
        host = co_await _setup->resolveHost(server.config);
        if (!self || g != _generation)
            co_return;
    }
    // This first build only surfaces unusable server text before any slot wait or retry. Each
    // attempt builds its documents again below.
    try {
        _setup->build(server, bypass, host);
    } catch (const XrayConfigException& e) {
        _fail(e.message());
        co_return;
    } catch (const std::exception& e) {
        // Anything else is reported like a failed start rather than left in `connecting`.
        _fail(tirvex::tr(kLaunchFailed + QString::fromUtf8(e.what())));
        co_return;
    }

    std::optional<int> lastExit;
    // Up to three attempts. From the second attempt on, the next slot is taken and retryWait
    // passes before the release wait.
    for (int attempt = 1; attempt <= 3; ++attempt) {
        if (attempt > 1) {
            _setup->nextSlot();
            co_await QCoro::sleepFor(_options.retryWait);
            if (!self || !_current(g))
                co_return;
        }
        co_await _setup->waitForRelease();
        if (!self || !_current(g))
            co_return;

        std::optional<QString> launchError;
        CoreDocuments docs;
        try {
            docs = _setup->build(server, bypass, host);
        } catch (const XrayConfigException& e) {
            launchError = e.message();
        } catch (const std::exception& e) {
            launchError = QString::fromUtf8(e.what());
        }
        if (!launchError) {
            launchError = co_await _launch(std::move(docs), g, attempt);
            if (!self)
                co_return;
        }
        // A build or launch error ends the whole connect without retrying. The error is only shown
        // if no newer disconnect or connect took over meanwhile.
        if (launchError) {
            co_await _kill();
            if (self && g == _generation)
                _fail(tirvex::tr(kLaunchFailed + *launchError));
            co_return;
        }

        // The third attempt polls with lastAttemptPolls instead of attemptPolls.
        const bool ready =
            co_await _waitReady(g, attempt == 3 ? _options.lastAttemptPolls : _options.attemptPolls);
        if (!self || !_current(g))
            co_return;
        if (ready) {
            _setState(VpnState{VpnStatus::connected, server.id, _label, std::nullopt, QDateTime::currentDateTime()});
            co_return;
        }
        // Set when sing-box exited during the wait, and none when it was still running. This picks
        // the final message: if attempt 3's core exited with code 1, the text carries 1 and the
        // core.log path; otherwise it is the time-out text.
        lastExit = _coreExitCode;
        co_await _kill();
        if (!self || !_current(g))
            co_return;
    }
    const QString log = nativePath(dataFolder(), QStringLiteral("core.log"));
    if (lastExit)
        _fail(tirvex::tr(kCoreStopped + QString::number(*lastExit) + kLogSuffix + log));
    else
        _fail(tirvex::tr(kTimedOut + log));
}

// Each core keeps exactly one previous log. An existing ".prev.log" is removed first so the rename
// can succeed.
void WinVpn::_rotateLogs() {
    const QDir data(dataFolder());
    for (const QString& name : {QStringLiteral("core"), QStringLiteral("xray")}) {
        const QString log = data.filePath(name + QStringLiteral(".log"));
        if (!QFile::exists(log))
            continue;
        const QString prev = data.filePath(name + QStringLiteral(".prev.log"));
        QFile::remove(prev);
        QFile::rename(log, prev);
    }
}

// Returns an empty string on success, or the file error text. Permissions are narrowed before
// opening because open only applies them when it creates the file. The replace handler turns
// invalid UTF-8 into replacement characters instead of throwing.
QString WinVpn::_writeDocument(const QString& name, const json& doc) {
    // The documents carry the control secret and the SOCKS credentials: owner access only,
    // also when an older copy was created with wider rights.
    const QString path = QDir(dataFolder()).filePath(name);
    const auto ownerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
    if (QFile::exists(path))
        QFile::setPermissions(path, ownerOnly);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate, ownerOnly))
        return file.errorString();
    const std::string text = doc.dump(-1, ' ', false, json::error_handler_t::replace);
    if (file.write(text.data(), static_cast<qint64>(text.size())) != static_cast<qint64>(text.size()))
        return file.errorString();
    if (!file.flush())
        return file.errorString();
    file.close();
    file.setPermissions(ownerOnly);
    return {};
}

// Clears the previous launch's exit code and fatal flag. Xray's document is written and its
// process started before sing-box's, and an error string is returned for the first failing step.
QCoro::Task<std::optional<QString>> WinVpn::_launch(CoreDocuments docs, quint64 generation, int attempt) {
    QPointer<WinVpn> self(this);
    _coreExitCode.reset();
    _fatal = false;
    const QString data = dataFolder();
    const QString cores = coreFolder();
    // Only the written sing-box document changes; kControlPort in the caller's documents is left
    // as it was.
    if (_options.controlPort != kControlPort) {
        // A control port other than the usual one (tests running side by side) goes into the document.
        docs.singBox["experimental"]["clash_api"]["external_controller"] =
            "127.0.0.1:" + std::to_string(_options.controlPort);
    }
    if (docs.xray) {
        if (const QString err = _writeDocument(QStringLiteral("xray.json"), *docs.xray); !err.isEmpty())
            co_return err;
        _xray = _start(QDir(cores).filePath(hostServices().xrayExecutableName()),
                       {QStringLiteral("run"), QStringLiteral("-c"), nativePath(data, QStringLiteral("xray.json"))},
                       QStringLiteral("xray"), QStringLiteral("Xray"), attempt, generation, false);
    }
    if (const QString err = _writeDocument(QStringLiteral("core.json"), docs.singBox); !err.isEmpty())
        co_return err;
    _core = _start(QDir(cores).filePath(hostServices().coreExecutableName()),
                   {QStringLiteral("run"), QStringLiteral("-c"), nativePath(data, QStringLiteral("core.json")),
                    QStringLiteral("-D"), nativePath(data)},
                   QStringLiteral("core"), QStringLiteral("sing-box"), attempt, generation, true);

    // Both were started without waiting in between; now see whether they really started.
    for (QPointer<QProcess> p : {_xray, _core}) {
        if (!p)
            continue;
        const bool started = co_await waitStarted(p.data(), std::chrono::seconds(10));
        if (!self)
            co_return std::nullopt;
        if (!started && p)
            co_return p->errorString();
    }
    co_return std::nullopt;
}

// The process is owned by the engine, and its standard input reads the null device. Only sing-box
// (fatalCheck) watches its error output: FATAL or "take too much time" from the current core sets
// _fatal, which ends the readiness wait.
QProcess* WinVpn::_start(const QString& exe, const QStringList& args, const QString& logName, const QString& name,
                         int attempt, quint64 generation, bool fatalCheck) {
    auto* process = new QProcess(this);
    process->setWorkingDirectory(coreFolder());
    process->setStandardInputFile(QProcess::nullDevice());
    QPointer<QProcess> guard(process);
    std::function<void(const QString&)> onErr;
    if (fatalCheck) {
        onErr = [this, guard](const QString& chunk) {
            if (guard && guard == _core &&
                (chunk.contains(QLatin1String("FATAL")) || chunk.contains(QLatin1String("take too much time"))))
                _fatal = true;
        };
    }
    _pipeLog(process, logName, attempt, std::move(onErr));
    // Every exit, crash or not, goes to _died with the exit code the host services derive from it.
    QObject::connect(process, &QProcess::finished, this,
                     [this, process, name, generation](int code, QProcess::ExitStatus status) {
                         _died(process, name,
                               hostServices().exitCodeOf(code, status == QProcess::CrashExit), generation);
                     });
    process->start(exe, args, QIODevice::ReadOnly);
    return process;
}

// The log file is a child of the process, so it is deleted with it. Both output streams are
// appended to the same file and flushed per chunk, after a header carrying the attempt number and
// the time.
void WinVpn::_pipeLog(QProcess* process, const QString& logName, int attempt,
                      std::function<void(const QString&)> onErr) {
    auto* log = new QFile(QDir(dataFolder()).filePath(logName + QStringLiteral(".log")), process);
    if (log->open(QIODevice::WriteOnly | QIODevice::Append)) {
        const QString header = QStringLiteral("===== تلاش ") + QString::number(attempt) + QStringLiteral(" — ") +
                               QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz")) +
                               QStringLiteral(" =====");
        log->write(tirvex::tr(header).toUtf8() + '\n');
        log->flush();
    }
    QObject::connect(process, &QProcess::readyReadStandardOutput, log, [process, log] {
        const QByteArray bytes = process->readAllStandardOutput();
        if (log->isOpen()) {
            log->write(bytes);
            log->flush();
        }
    });
    QObject::connect(process, &QProcess::readyReadStandardError, log, [process, log, onErr] {
        const QByteArray bytes = process->readAllStandardError();
        if (log->isOpen()) {
            log->write(bytes);
            log->flush();
        }
        if (onErr)
            onErr(QString::fromUtf8(bytes));
    });
    // Output still buffered when the process ends is written before the file is closed.
    QObject::connect(process, &QProcess::finished, log, [process, log, onErr] {
        const QByteArray out = process->readAllStandardOutput();
        const QByteArray err = process->readAllStandardError();
        if (log->isOpen()) {
            log->write(out);
            log->write(err);
            log->close();
        }
        if (onErr && !err.isEmpty())
            onErr(QString::fromUtf8(err));
    });
}

// Polls /version at pollInterval, at most `budget` times, and stops early if the core is gone,
// flagged fatal or superseded. After an answer it waits settleWait and checks again. With a budget
// of 3, that is at most three sleeps and three requests.
QCoro::Task<bool> WinVpn::_waitReady(quint64 generation, int budget) {
    QPointer<WinVpn> self(this);
    const auto coreGone = [this] {
        return !_core || _coreExitCode.has_value() || _core->state() == QProcess::NotRunning;
    };
    bool answered = false;
    for (int i = 0; i < budget && !answered; ++i) {
        co_await QCoro::sleepFor(_options.pollInterval);
        if (!self || !_current(generation) || coreGone() || _fatal)
            co_return false;
        answered = (co_await _api(QStringLiteral("/version"))).has_value();
        if (!self)
            co_return false;
    }
    if (!answered)
        co_return false;
    co_await QCoro::sleepFor(_options.settleWait);
    co_return self && _current(generation) && !coreGone() && !_fatal;
}

// The core's exit code is always recorded, which connect uses for its message. Only an unexpected
// death of one of the current two processes while connected, and not cancelled, in the current
// generation, triggers the failure path.
void WinVpn::_died(QProcess* process, const QString& name, int exitCode, quint64 generation) {
    if (process == _core)
        _coreExitCode = exitCode;
    // _kill clears _core and _xray before stopping them, so deliberate stops fail this test and
    // are ignored.
    if (generation != _generation || _cancelled || _state.status != VpnStatus::connected ||
        (process != _core && process != _xray))
        return;
    _diedWhileConnected(name, exitCode, generation);
}

// Both cores are stopped, then the error names the core, its exit code and the data folder.
QCoro::Task<> WinVpn::_diedWhileConnected(QString name, int exitCode, quint64 generation) {
    QPointer<WinVpn> self(this);
    co_await _kill();
    // A disconnect or a new connect while the cores were being stopped has the last word.
    if (!self || generation != _generation)
        co_return;
    _fail(tirvex::tr(name + kStoppedCode + QString::number(exitCode) + kLogSuffix + nativePath(dataFolder())));
}

// Returns at once when there are no cores, the state is disconnected and no stop is in progress.
// Raising the generation makes any running connect give up at its next check.
QCoro::Task<> WinVpn::disconnect() {
    QPointer<WinVpn> self(this);
    if (!_core && !_xray && _state.status == VpnStatus::disconnected && _stopsRunning == 0)
        co_return;
    _cancelled = true;
    const quint64 g = ++_generation;
    if (_state.status != VpnStatus::disconnected) {
        VpnState s{VpnStatus::disconnecting, std::nullopt, _label, std::nullopt, std::nullopt};
        if (_server)
            s.serverId = _server->id;
        _setState(std::move(s));
    }
    // Every pending _kill must finish, including ones started by earlier calls, before the state
    // becomes disconnected.
    co_await _kill();
    // Cores still being stopped by an earlier step must be gone before the tunnel counts as down.
    while (self && _stopsRunning > 0)
        co_await qCoro(this, &WinVpn::stopsSettled);
    // A newer connect or disconnect started meanwhile sets its own state instead.
    if (!self || g != _generation)
        co_return;
    _setState(VpnState{});
}

// The processes are taken out of the members before any suspension, so _died ignores them and a
// new launch can store fresh ones. _stopsRunning counts unfinished calls, and stopsSettled is
// emitted when it returns to zero.
QCoro::Task<> WinVpn::_kill() {
    QPointer<WinVpn> self(this);
    QPointer<QProcess> core = _core;
    QPointer<QProcess> xray = _xray;
    _core = nullptr;
    _xray = nullptr;
    ++_stopsRunning;
    // Xray is killed at once without waiting. sing-box gets a graceful stop, and if that fails,
    // cleanup ends stray cores and queues the address release.
    if (xray) {
        xray->kill();
        _disposeWhenDone(xray);
    }
    if (core) {
        const bool graceful = co_await _stopCore(core);
        _disposeWhenDone(core);
        if (!graceful && self)
            co_await cleanup();
    }
    // The Xray core was ended first; its port is free once it is really gone.
    if (xray)
        co_await waitExited(xray.data(), std::chrono::seconds(2));
    if (!self)
        co_return;
    if (--_stopsRunning == 0)
        emit stopsSettled();
}

// Tries the host's interrupt within interruptWait and returns true only if that worked. Otherwise
// the core is killed and given forcedWait to exit. forcedWait is copied before the first
// suspension so the later wait does not read the engine.
QCoro::Task<bool> WinVpn::_stopCore(QProcess* core) {
    QPointer<QProcess> p(core);
    const auto forcedWait = _options.forcedWait;
    if (co_await hostServices().interruptCore(p.data(), _options.interruptWait))
        co_return true;
    if (p)
        p->kill();
    co_await waitExited(p.data(), forcedWait);
    co_return false;
}

// A finished process is deleted on the next event-loop pass. A running one deletes itself when it
// finishes.
void WinVpn::_disposeWhenDone(QProcess* process) {
    if (!process)
        return;
    if (process->state() == QProcess::NotRunning) {
        process->deleteLater();
        return;
    }
    QObject::connect(process, &QProcess::finished, process, &QObject::deleteLater);
}

// Ends any leftover core processes using the data folder. The address release is queued only if
// the engine still exists afterwards.
QCoro::Task<> WinVpn::cleanup() {
    QPointer<WinVpn> self(this);
    const QString data = dataFolder();
    co_await hostServices().endStrayCores(data);
    if (self)
        _setup->queueRelease();
}

// Answers only while connected. Missing or non-numeric counters read as 0.
QCoro::Task<std::optional<Traffic>> WinVpn::traffic() {
    if (_state.status != VpnStatus::connected)
        co_return std::nullopt;
    const auto answer = co_await _api(QStringLiteral("/connections"));
    if (!answer)
        co_return std::nullopt;
    const auto number = [&answer](const char* key) -> qint64 {
        const auto it = answer->find(key);
        if (it == answer->end() || !it->is_number())
            return 0;
        // Floats beyond about ±9.2e18, past the qint64 range, read as 0. Others are truncated, so
        // 1.5e6 becomes 1500000.
        if (it->is_number_float()) {
            const double v = it->get<double>();
            return v > 9.2e18 || v < -9.2e18 ? 0 : static_cast<qint64>(v);
        }
        return it->is_number_unsigned() ? static_cast<qint64>(it->get<quint64>()) : it->get<qint64>();
    };
    co_return Traffic{number("downloadTotal"), number("uploadTotal")};
}

// Each request goes to the configured control port with the engine's control secret.
QCoro::Task<std::optional<WinVpn::json>> WinVpn::_api(QString path) {
    return controlGet(_options.controlPort, path, controlSecret());
}

} // namespace tirvex
