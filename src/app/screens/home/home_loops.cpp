// HomeController: the service refresh, the live and stamp polls, usage samples, traffic reports,
// pending orders, inbox messages and the forced sign-out.
#include "screens/home/home_controller.h"

#include "i18n/tr.h"
#include "panel/panel_api.h"
#include "records/app_order.h"
#include "screens/home/tunnel_port.h"
#include "screens/page_deps.h"
#include "store/store.h"
#include "tunnel/bypass.h"
#include "ui/ui_ports.h"

#include <QJsonDocument>
#include <QJsonObject>

namespace tirvex {

namespace {

// Shown instead of the panel's message when the failure is an authentication error.
const QString kAuthLost = QStringLiteral(
    "اعتبار ورود شما دیگر معتبر نیست (ممکن است رمز یا روش ورود تغییر کرده باشد). دوباره وارد شوید.");

// Clears a busy flag on every way out, unless the page has gone.
class BusyGuard {
public:
    // Sets the flag now and clears it when the guard leaves scope, but only while the page exists,
    // since the flag lives inside the controller.
    BusyGuard(QPointer<HomeController> self, bool* flag) : _self(std::move(self)), _flag(flag) { *_flag = true; }
    ~BusyGuard() {
        if (_self)
            *_flag = false;
    }
    BusyGuard(const BusyGuard&) = delete;
    BusyGuard& operator=(const BusyGuard&) = delete;

private:
    QPointer<HomeController> _self;
    bool* _flag;
};

// Kicked, blocked and authentication failures end the session; other errors are kept as a page
// error.
bool signsOut(const ApiException& e) { return e.isKicked() || e.isBlocked() || e.isAuthError(); }

QString signOutText(const ApiException& e) { return e.isAuthError() ? tirvex::tr(kAuthLost) : e.message(); }

} // namespace

// Skipped without a credential or while another refresh runs. On success the payload is saved and
// replaced, the selection and usage sample brought up to date, and timers restarted only when
// their periods changed. A sign-out is held until the busy flag is cleared.
QCoro::Task<> HomeController::_refresh(bool silent) {
    const auto cred = credential();
    if (!cred || _refreshing)
        co_return;
    QPointer<HomeController> self(this);
    BusyGuard busy(self, &_refreshing);
    if (!silent)
        _error.reset();
    notify();
    std::optional<QString> forced;
    try {
        const PanelApi client = api();
        const QString credentialText = *cred;
        Payload fresh = co_await client.service(credentialText);
        if (!self)
            co_return;
        _deps.store->savePayload(fresh);
        const qint64 oldRefresh = _payload.app.refreshMinutes;
        const qint64 oldLive = _payload.app.liveSeconds;
        _payload = std::move(fresh);
        _updatedAt = now();
        _error.reset();
        _ensureSelection();
        _markSample();
        notify();
        syncBypass();
        if (_payload.app.refreshMinutes != oldRefresh)
            _scheduleAutoRefresh();
        // Live polls are restarted only if running, so a paused page stays paused.
        if (_liveTimer && _payload.app.liveSeconds != oldLive)
            _startLive();
        if (!silent)
            _snack(tirvex::tr(QStringLiteral("فهرست سرورها بهروز شد.")));
    } catch (const ApiException& e) {
        if (!self)
            co_return;
        if (signsOut(e)) {
            forced = signOutText(e);
        } else {
            _error = e.message();
            if (!silent)
                _snack(e.message(), true);
        }
    }
    if (!self)
        co_return;
    // Cleared before the redraw so it shows the refresh as finished; the guard would clear it only
    // later.
    _refreshing = false;
    notify();
    if (forced) {
        const QString text = *forced;
        co_await _forceLogout(text);
    }
}

// Skipped without a credential or while a live poll runs. Its answer is passed to the background
// side, messages are taken, and the live service figures are merged into the payload. A changed
// stamp, a lost service or a different rev then leads to a full refresh.
QCoro::Task<> HomeController::_liveTick() {
    const auto cred = credential();
    if (!cred || _liveBusy)
        co_return;
    QPointer<HomeController> self(this);
    BusyGuard busy(self, &_liveBusy);
    LiveInfo live;
    std::optional<QString> forced;
    try {
        const PanelApi client = api();
        const std::optional<QString> credentialArg = cred;
        live = co_await client.live(credentialArg);
    } catch (const ApiException& e) {
        // Errors that do not sign out end the poll quietly; a sign-out is first passed to the
        // background side as a failed answer with its code and message.
        if (!self || !signsOut(e))
            co_return;
        QVariantMap verdict;
        verdict.insert(QStringLiteral("success"), false);
        verdict.insert(QStringLiteral("code"), e.code());
        verdict.insert(QStringLiteral("message"), e.message());
        _deps.tunnel->bgProcess(verdict);
        forced = signOutText(e);
    }
    if (forced) {
        const QString text = *forced;
        co_await _forceLogout(text);
        co_return;
    }
    if (!self)
        co_return;
    QVariantMap answer;
    answer.insert(QStringLiteral("success"), true);
    answer.insert(QStringLiteral("data"),
                  QJsonDocument::fromJson(QByteArray::fromStdString(live.raw.dump())).object().toVariantMap());
    // The background side's answer says whether it judges the service gone, which forces the
    // inactive path below.
    const bool backgroundSaysGone = _deps.tunnel->bgProcess(answer);

    co_await _takeMessages(live.messages);
    if (!self)
        co_return;

    if (live.service) {
        const bool wasUsable = _payload.service.isUsable();
        Payload merged = _payload.withLive(live);
        _deps.store->savePayload(merged);
        _payload = std::move(merged);
        _updatedAt = now();
        _markSample();
        notify();
        // Only an already-known stamp that differs causes a refresh here; the first stamp is
        // recorded by the stamp poll.
        if (!live.stamp.isEmpty() && _stamp && *_stamp != live.stamp) {
            _stamp = live.stamp;
            co_await _refresh(true);
            if (!self)
                co_return;
        }
        // When the service has just become unusable, or the background says so, any connection is
        // taken down before refreshing and showing the inactive notice.
        if (!_payload.service.isUsable() && (wasUsable || backgroundSaysGone)) {
            const VpnStatus s = _vpnState.status;
            if (s == VpnStatus::connected || s == VpnStatus::connecting) {
                co_await _deps.tunnel->disconnect();
                if (!self)
                    co_return;
            }
            co_await _refresh(true);
            if (!self)
                co_return;
            co_await _showInactive();
            if (!self)
                co_return;
        }
    }
    // A rev different from the payload's means the server list changed; this check runs even when
    // the answer carried no service.
    if (!live.rev.isEmpty() && live.rev != _payload.rev)
        co_await _refresh(true);
}

// The first answer only records the stamp. A later different one runs a live poll and then a
// refresh, in that order. On failure the stamp stays as it was.
QCoro::Task<> HomeController::_stampTick() {
    const auto cred = credential();
    if (!cred || _stampBusy)
        co_return;
    QPointer<HomeController> self(this);
    BusyGuard busy(self, &_stampBusy);
    QString fresh;
    bool failed = false;
    bool verdict = false;
    try {
        const PanelApi client = api();
        const std::optional<QString> credentialArg = cred;
        fresh = co_await client.stamp(credentialArg);
    } catch (const ApiException& e) {
        failed = true;
        verdict = signsOut(e);
    }
    if (failed) {
        // A verdict is acted on by the live poll, which signs out; the stamp stays as it was.
        if (self && verdict)
            co_await _liveTick();
        co_return;
    }
    if (!self)
        co_return;
    if (_stamp && *_stamp != fresh) {
        _stamp = fresh;
        co_await _liveTick();
        if (!self)
            co_return;
        co_await _refresh(true);
        if (!self)
            co_return;
    }
    _stamp = fresh;
}

// Records the tunnel byte counter at the moment the panel's usage changed, so _liveUsed adds only
// bytes counted since. Nothing changes when usage and connection are the same as before.
void HomeController::_markSample() {
    const bool connected = tunnelUp() && _traffic.has_value();
    const qint64 used = _payload.service.usedBytes;
    const std::optional<QDateTime> since = connected ? _vpnState.since : std::nullopt;
    if (used == _sampleUsed && _sampleSince == since)
        return;
    _sampleUsed = used;
    _sampleBytes = connected ? _traffic->downloadTotal + _traffic->uploadTotal : 0;
    _sampleSince = since;
}

// Example on one connection: panel usage 1000000, sample 200000, tunnel total 500000 gives local
// 300000 and a figure of 1300000. If the sample belongs to another connection, the whole total is
// added.
qint64 HomeController::_liveUsed() {
    const qint64 used = _payload.service.usedBytes;
    if (tunnelUp() && _traffic && !_payload.service.unlimitedNow) {
        const qint64 total = _traffic->downloadTotal + _traffic->uploadTotal;
        qint64 local = (_sampleSince && _sampleSince == _vpnState.since) ? total - _sampleBytes : total;
        if (local < 1)
            local = 0;
        qint64 figure = used + local;
        // A drop of less than 536870912 bytes on the same connection keeps the previous figure, so
        // the shown usage does not step backwards.
        if (_shownSince && _shownSince == _vpnState.since && _shownUsed > figure &&
            _shownUsed - figure < 536870912)
            figure = _shownUsed;
        _shownUsed = figure;
        _shownSince = _vpnState.since;
        return figure;
    }
    _shownSince.reset();
    return used;
}

// Any failure of the report is swallowed.
QCoro::Task<> sendReport(PanelApi client, QString credential, qint64 rx, qint64 tx, QString server) {
    try {
        co_await client.report(credential, rx, tx, server);
    } catch (...) {
        // A lost report is sent again with the next one's totals only within this connection;
        // the panel counts usage on its own, so nothing else is done.
    }
}

// Sends what was counted since the last report on this connection; a new connection starts again
// from zero. Example: reported rx 100000, now 150000, tx up 10000, giving 60000 in all, below
// 65536, so it is skipped and the bytes carry over to the next report.
void HomeController::_reportTraffic() {
    const auto cred = credential();
    if (!_traffic || !cred || !_vpnState.since)
        return;
    if (_reportSince != _vpnState.since) {
        _reportSince = _vpnState.since;
        _reportedRx = 0;
        _reportedTx = 0;
    }
    const qint64 rx = _traffic->downloadTotal - _reportedRx;
    const qint64 tx = _traffic->uploadTotal - _reportedTx;
    // A negative difference means the counters restarted, so nothing is sent.
    if (rx < 0 || tx < 0 || rx + tx < 65536)
        return;
    _reportedRx = _traffic->downloadTotal;
    _reportedTx = _traffic->uploadTotal;
    QString title;
    for (const VpnServer& s : _servers()) {
        if (_vpnState.serverId && s.id == *_vpnState.serverId) {
            title = s.title;
            break;
        }
    }
    sendReport(api(), *cred, rx, tx, title);
}

// The stored order is dropped when it ended other than done, or when the panel no longer knows it;
// other errors keep it.
QCoro::Task<> HomeController::_checkPendingOrder() {
    const auto code = _deps.store->pendingOrder();
    if (!code || code->isEmpty())
        co_return;
    QPointer<HomeController> self(this);
    try {
        const PanelApi client = api();
        const QString orderCode = *code;
        const AppOrder order = co_await client.orderStatus(orderCode);
        if (!self)
            co_return;
        if (order.isFinal() && order.status != QLatin1String("done")) {
            _deps.store->setPendingOrder(std::nullopt);
            notify();
        }
    } catch (const ApiException& e) {
        if (self && e.code() == QLatin1String("order_not_found")) {
            _deps.store->setPendingOrder(std::nullopt);
            notify();
        }
    }
}

// The whole list is stored. Fresh means neither seen earlier nor marked read. The first batch is
// quiet when the page opened with an empty inbox. Only the first fresh message is announced, and
// only while the home page is on top with no modal open.
QCoro::Task<> HomeController::_takeMessages(QList<AppMessage> messages) {
    _deps.store->setInbox(messages);
    const QStringList read = _deps.store->inboxRead();
    QList<AppMessage> fresh;
    for (const AppMessage& m : messages) {
        if (!_knownMessages.contains(m.key) && !read.contains(m.key))
            fresh.append(m);
    }
    const bool quiet = !_tookMessages && !_hadInbox;
    _tookMessages = true;
    for (const AppMessage& m : messages)
        _knownMessages.insert(m.key);
    notify();
    const bool onTop = (!_deps.ports.navigator || _deps.ports.navigator->depth() <= 1) &&
                       (!_deps.ports.modals || _deps.ports.modals->openCount() == 0);
    if (!fresh.isEmpty() && !quiet && onTop)
        emit messageArrived(fresh.first().key);
    co_return;
}

// The live timer is dropped first, so no poll signs out again while disconnecting. A disconnect
// failure is ignored, then the session ends and the background side is set up without a
// credential.
QCoro::Task<> HomeController::_forceLogout(QString message) {
    QPointer<HomeController> self(this);
    dropTimer(_liveTimer);
    try {
        co_await _deps.tunnel->disconnect();
    } catch (...) {
    }
    if (!self)
        co_return;
    _deps.store->logout();
    _deps.tunnel->bgConfigure(api().apiUrl(), QVariant(), panelDeviceRecord());
    if (_deps.ports.navigator)
        _deps.ports.navigator->replaceAll(welcomePageRequest(true, message));
}

} // namespace tirvex
