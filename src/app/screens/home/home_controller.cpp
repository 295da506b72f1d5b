// HomeController: construction, start-up, the application lifecycle and the one-second tick.
#include "screens/home/home_controller.h"

#include "panel/panel_api.h"
#include "screens/home/tunnel_port.h"
#include "screens/page_deps.h"
#include "store/store.h"
#include "tunnel/bypass.h"

#include <QDebug>
#include <QGuiApplication>
#include <algorithm>
#include <exception>

namespace tirvex {

// The standard page dependencies fill the base part; the process-wide tunnel is added on top.
HomeDeps HomeDeps::fromApp() {
    HomeDeps d;
    static_cast<PageDeps&>(d) = PageDeps::standard();
    d.tunnel = &TunnelPort::real();
    return d;
}

HomeController::HomeController(QObject* parent) : HomeController(HomeDeps::fromApp(), parent) {}

// Without a clock, UTC now is used; without a store, the payload stays default. Timers are wired
// here but only started by start().
HomeController::HomeController(HomeDeps deps, QObject* parent) : QObject(parent), _deps(std::move(deps)) {
    if (!_deps.now)
        _deps.now = [] { return QDateTime::currentDateTimeUtc(); };
    if (_deps.store) {
        if (auto p = _deps.store->payload())
            _payload = std::move(*p);
        _updatedAt = _deps.store->updatedAt();
        _selectedId = _deps.store->selectedServer();
    }
    _usedShown = _payload.service.usedBytes;
    _tickTimer.setTimerType(Qt::CoarseTimer);
    _autoTimer.setTimerType(Qt::CoarseTimer);
    connect(&_tickTimer, &QTimer::timeout, this, &HomeController::_onTick);
    // Timed refreshes are silent: no snack, and an earlier error is kept until one succeeds.
    connect(&_autoTimer, &QTimer::timeout, this, [this] { detach(_refresh(true)); });
}

HomeController::~HomeController() = default;

void HomeController::setAutoConnect(bool on) {
    if (_autoConnect == on)
        return;
    _autoConnect = on;
    emit autoConnectChanged();
}

void HomeController::componentComplete() { start(); }

// The wrapper coroutine takes the task and catches both std::exception and anything else.
void HomeController::detach(QCoro::Task<> task) {
    // Runs a loop body nobody waits for; a failure it did not handle is logged, never lost silently.
    [](QCoro::Task<> t) -> QCoro::Task<> {
        try {
            co_await std::move(t);
        } catch (const std::exception& e) {
            qWarning("home: %s", e.what());
        } catch (...) {
            qWarning("home: unexpected failure");
        }
    }(std::move(task));
}

void HomeController::start() {
    // Runs once, and only when both a store and a tunnel are present; tests without them get an
    // inert page.
    if (_started || !_deps.store || !_deps.tunnel)
        return;
    _started = true;

    // Messages already known when the page opens never fly.
    for (const AppMessage& m : _deps.store->inbox())
        _knownMessages.insert(m.key);
    // True when any message is stored or any key is marked read; with neither, the first batch of
    // messages arrives quietly (see _takeMessages).
    _hadInbox = !(_knownMessages.isEmpty() && _deps.store->inboxRead().isEmpty());

    connect(qGuiApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
        if (state == Qt::ApplicationSuspended || state == Qt::ApplicationHidden)
            setWindowShown(false);
        else if (state == Qt::ApplicationActive)
            setWindowShown(true);
    });

    _ensureSelection();

    connect(_deps.tunnel, &TunnelPort::stateChanged, this, &HomeController::_onVpnState);
    // The current tunnel state is applied at once rather than waiting for the next stateChanged.
    _onVpnState(_deps.tunnel->current());

    // The one-second tick that drives redraws and traffic reads while connected.
    _tickTimer.start(1000);

    _scheduleAutoRefresh();
    detach(_refresh(true));
    detach(_pingAll());
    _configureBackground();
    _startLive();
    detach(_checkPendingOrder());

    syncBypass();
}

// The page may be gone before this runs, so self is checked before _selected and _connect.
QCoro::Task<> firstFrameTask(QPointer<HomeController> self, bool autoConnect) {
    if (autoConnect && self) {
        std::optional<VpnServer> server = self->_selected();
        co_await self->_connect(std::move(server));
    }
    // The update offer after the first frame belongs to the update prompt, which hooks in here.
}

// Acts once per controller and only after start().
void HomeController::firstFrameShown() {
    if (_firstFrame || !_started)
        return;
    _firstFrame = true;
    detach(firstFrameTask(this, _autoConnect));
}

QCoro::Task<BypassData> fetchBypass(QString base) {
    const PanelApi client(base);
    co_return co_await client.bypass();
}

void HomeController::syncBypass() {
    // The list comes from this account's panel; a failed fetch keeps the stored list.
    const QString base = api().base();
    // The fetch is built from the base URL as it is now; Bypass::sync decides from the store and
    // the payload's setting whether to use it.
    detach(Bypass::sync(_deps.store, _payload.app.bypass, [base] { return fetchBypass(base); }));
}

void HomeController::notify() {
    // The usage figure is recomputed before the signal so bindings read this redraw's value.
    _usedShown = _liveUsed();
    ++_rebuild;
    emit changed();
}

PanelApi HomeController::api() const { return PanelApi::forStore(*_deps.store); }

// An empty credential counts as none, so callers check only for presence.
std::optional<QString> HomeController::credential() const {
    auto c = _deps.store ? _deps.store->credential() : std::nullopt;
    if (c && c->isEmpty())
        return std::nullopt;
    return c;
}

QDateTime HomeController::now() const { return _deps.now(); }

bool HomeController::tunnelUp() const { return _vpnState.status == VpnStatus::connected; }

void HomeController::_scheduleAutoRefresh() {
    _autoTimer.stop();
    // Minutes clamped to 1..34560, so 0 gives 60000 ms and the top gives 2073600000 ms, still
    // within int.
    _autoTimer.start(int(std::clamp<qint64>(_payload.app.refreshMinutes, 1, 24 * 60 * 24) * 60'000));
}

// The QPointer is cleared at once, even though the object is deleted later.
void HomeController::dropTimer(QPointer<QTimer>& timer) {
    // Stopped at once: a timeout already queued must not run a poll after this point.
    if (timer) {
        timer->stop();
        timer->deleteLater();
    }
    timer = nullptr;
}

// Each call replaces the live and stamp timers; periods are clamped to 1..86400 seconds, so
// liveSeconds 30 gives 30000 ms.
void HomeController::_startLive() {
    auto restart = [this](QPointer<QTimer>& timer, qint64 seconds, auto body) {
        dropTimer(timer);
        timer = new QTimer(this);
        timer->setTimerType(Qt::CoarseTimer);
        connect(timer, &QTimer::timeout, this, body);
        timer->start(int(std::clamp<qint64>(seconds, 1, 24 * 3600) * 1000));
    };
    restart(_liveTimer, _payload.app.liveSeconds, [this] { detach(_liveTick()); });
    dropTimer(_extraLive);
    _extraLive = new QTimer(this);
    _extraLive->setSingleShot(true);
    connect(_extraLive, &QTimer::timeout, this, [this] { detach(_liveTick()); });
    // A one-shot live poll two seconds in, so fresh data does not wait a whole live period.
    _extraLive->start(2000);
    restart(_stampTimer, _payload.app.stampSeconds, [this] { detach(_stampTick()); });
}

// Only the three poll timers stop; the one-second tick and the auto refresh keep running.
void HomeController::onPaused() {
    _paused = true;
    dropTimer(_liveTimer);
    dropTimer(_stampTimer);
    dropTimer(_extraLive);
}

void HomeController::setWindowShown(bool shown) {
    if (!_started)
        return;
    // Acts only when the paused state changes, so repeated hidden or active signals do nothing.
    if (!shown && !_paused)
        onPaused();
    else if (shown && _paused)
        onResumed();
}

void HomeController::onResumed() {
    _paused = false;
    // Picks up tunnel changes missed while paused; refreshes when data was never fetched or is
    // over 120 seconds old, e.g. three minutes old.
    _onVpnState(_deps.tunnel->current());
    if (!_updatedAt || _updatedAt->secsTo(now()) > 120)
        detach(_refresh(true));
    _startLive();
}

QCoro::Task<> readTraffic(QPointer<HomeController> self, TunnelPort* tunnel) {
    std::optional<Traffic> t = co_await tunnel->traffic();
    // The answer is applied only if the page still exists.
    if (self)
        self->setTrafficRead(t);
}

// While connected, odd ticks redraw and even ticks read traffic, whose answer also redraws. Every
// 300th tick, about five minutes at 1000 ms, usage is reported first; tick 300 reports and then
// reads traffic.
void HomeController::_onTick() {
    ++_ticks;
    if (tunnelUp() && _ticks % 300 == 0)
        _reportTraffic();
    if (!tunnelUp())
        return;
    if (_ticks % 2 == 1)
        notify();
    else
        detach(readTraffic(this, _deps.tunnel));
}

void HomeController::setTrafficRead(std::optional<Traffic> t) {
    _traffic = std::move(t);
    notify();
}

void HomeController::_configureBackground() {
    const PanelApi a = api();
    const auto c = credential();
    // Without a credential the background side gets a null value for it.
    _deps.tunnel->bgConfigure(a.apiUrl(), c ? QVariant(*c) : QVariant(), panelDeviceRecord());
}

// The current snack is hidden first so the new one replaces it; without a snack port nothing is
// shown.
void HomeController::_snack(const QString& text, bool error) {
    if (!_deps.ports.snacks)
        return;
    _deps.ports.snacks->hideSnack();
    _deps.ports.snacks->showSnack(SnackRequest::of(text, error));
}

} // namespace tirvex
