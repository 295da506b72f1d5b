// HomeController: the state of the home page. It owns the cached service payload and keeps it
// fresh through four timed loops, follows the tunnel, counts live usage between panel samples,
// reports traffic, takes inbox messages, chooses and measures servers, connects, and reacts to
// the panel's verdicts. The QML page only binds to the view maps and calls the invokables.
#pragma once

#include "records/payload.h"
#include "screens/page_deps.h"
#include "tunnel/vpn_state.h"
#include "ui/ui_ports.h"

#include <QDateTime>
#include <QHash>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QTimer>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqmlparserstatus.h>
#include <QtQml/qqmlregistration.h>
#include <functional>
#include <optional>
#include <qcoro/qcorotask.h>

namespace tirvex {

class Dialogs;
class PanelApi;
class Store;
class TunnelPort;

// What the page works with: what every page gets, the tunnel and a clock. The running program
// takes the process-wide objects, tests their fakes.
struct HomeDeps : PageDeps {
    TunnelPort* tunnel = nullptr;
    std::function<QDateTime()> now; // UTC

    static HomeDeps fromApp();
};

class HomeController : public QObject, public QQmlParserStatus {
    Q_OBJECT
    QML_ELEMENT
    Q_INTERFACES(QQmlParserStatus)

    Q_PROPERTY(bool autoConnect READ autoConnect WRITE setAutoConnect NOTIFY autoConnectChanged)
    // Counts state changes; open sheets bind to it so they redraw with the page.
    Q_PROPERTY(int rebuild READ rebuild NOTIFY changed)
    Q_PROPERTY(QVariantMap view READ view NOTIFY changed)
    Q_PROPERTY(QVariantMap serverCard READ serverCard NOTIFY changed)
    Q_PROPERTY(QVariantMap picker READ picker NOTIFY changed)
    Q_PROPERTY(QString status READ statusName NOTIFY changed)
    Q_PROPERTY(bool reserveOpen READ reserveOpen NOTIFY changed)

public:
    explicit HomeController(QObject* parent = nullptr);
    explicit HomeController(HomeDeps deps, QObject* parent = nullptr);
    ~HomeController() override;

    bool autoConnect() const { return _autoConnect; }
    void setAutoConnect(bool on);
    int rebuild() const { return _rebuild; }
    bool reserveOpen() const { return _reserveOpen; }
    QString statusName() const { return vpnStatusName(_vpnState.status); }

    // The page's start-up (QML runs it when the component is complete; tests call it).
    void start();
    void classBegin() override {}
    void componentComplete() override;
    // The first frame of the page was shown: auto-connect, then the update offer.
    Q_INVOKABLE void firstFrameShown();

    // ---- Actions of the view
    Q_INVOKABLE void toggle();
    Q_INVOKABLE void refresh();
    Q_INVOKABLE void showServerPicker();
    Q_INVOKABLE void toggleSort();
    Q_INVOKABLE void setProtocolFilter(const QString& family);
    Q_INVOKABLE void pingAll();
    Q_INVOKABLE void toggleReserve();
    Q_INVOKABLE void renew();
    Q_INVOKABLE void syncBot();
    Q_INVOKABLE void openPendingOrder();
    // The picker's tiles for a search text (trimmed and lower-cased here).
    Q_INVOKABLE QVariantList pickerTiles(const QString& query) const;

    // ---- View maps (texts translated, colours as palette role names)
    QVariantMap view() const;
    QVariantMap serverCard() const;
    QVariantMap picker() const;

    // ---- Operations (public for the tests)
    QCoro::Task<> _refresh(bool silent = false);
    void _scheduleAutoRefresh();
    void _startLive();
    QCoro::Task<> _liveTick();
    QCoro::Task<> _stampTick();
    void _onTick();
    void _reportTraffic();
    void _markSample();
    qint64 _liveUsed();
    void _configureBackground();
    QCoro::Task<> _checkPendingOrder();
    QCoro::Task<> _takeMessages(QList<AppMessage> messages);
    QCoro::Task<> _forceLogout(QString message);
    QCoro::Task<> _showInactive();
    QCoro::Task<> _renew();
    QCoro::Task<> _renewDone(bool reserved);
    QCoro::Task<> _openOrder(QString code);
    QCoro::Task<> _syncBot();
    void _snack(const QString& text, bool error = false);

    // Server choice.
    const QList<VpnServer>& _servers() const { return _payload.servers; }
    std::optional<VpnServer> _selected() const;
    void _ensureSelection();
    QCoro::Task<> _pingAll();
    QList<VpnServer> _visibleServers() const;
    QCoro::Task<> _select(VpnServer server);
    static QString _family(const VpnServer& server);
    // The ping-order key of a server given what was measured.
    static qint64 sortKey(const VpnServer& server, const QHash<QString, std::optional<int>>& pings);

    // Connecting.
    QCoro::Task<> _toggle();
    QCoro::Task<> _connect(std::optional<VpnServer> server);
    void _onVpnState(const VpnState& state);

    // Lifecycle of the application: paused while it is in the background (hidden, suspended, or its
    // window minimised), resumed when it comes back.
    void onResumed();
    void onPaused();
    Q_INVOKABLE void setWindowShown(bool shown);

    // State read by the tests.
    const Payload& payload() const { return _payload; }
    const VpnState& vpnState() const { return _vpnState; }
    std::optional<QString> selectedId() const { return _selectedId; }
    const QHash<QString, std::optional<int>>& pings() const { return _pings; }
    const QSet<QString>& pinging() const { return _pinging; }
    bool refreshing() const { return _refreshing; }
    std::optional<QString> error() const { return _error; }
    std::optional<QString> stampSeen() const { return _stamp; }
    std::optional<Traffic> traffic() const { return _traffic; }
    bool liveTimerRunning() const { return _liveTimer && _liveTimer->isActive(); }
    bool stampTimerRunning() const { return _stampTimer && _stampTimer->isActive(); }
    int autoRefreshMs() const { return _autoTimer.interval(); }
    int liveMs() const { return _liveTimer ? _liveTimer->interval() : 0; }
    int stampMs() const { return _stampTimer ? _stampTimer->interval() : 0; }
    void setUpdatedAt(std::optional<QDateTime> at) { _updatedAt = std::move(at); }
    void setTraffic(std::optional<Traffic> t) { _traffic = std::move(t); }
    void setTicks(int ticks) { _ticks = ticks; }
    QString protocolFilter() const { return _protocolFilter; }

    // The answer of a traffic read (from the one-second tick).
    void setTrafficRead(std::optional<Traffic> t);

    // "just now", "5 minutes ago", ... for the age of the data.
    static QString ago(qint64 elapsedSeconds);
    // Colour role of a response time: success below 300 ms, warning below 800, danger after.
    static QString pingRole(int ms);

signals:
    void autoConnectChanged();
    void changed();
    // A connection moved from connecting to connected (the rate prompt hooks in here).
    void connectedAnew();
    // A new message should fly to the bell.
    void messageArrived(const QString& key);

private:
    // Applies a change, redraws and counts the rebuild.
    void notify();
    PanelApi api() const;
    std::optional<QString> credential() const;
    QDateTime now() const;
    bool tunnelUp() const;
    QVariantMap tileOf(const VpnServer& server) const;
    QVariantMap pingChip(const VpnServer& server) const;
    QCoro::Task<> pingOne(VpnServer server);
    QCoro::Task<> showPicker();
    static void detach(QCoro::Task<> task);
    static void dropTimer(QPointer<QTimer>& timer);
    // Back from the shop or the payment page: redraw; after a payment, refresh and say so.
    QCoro::Task<> afterPurchase(bool paid, bool reserved);
    // Keeps the split-tunnelling list in step with the panel.
    void syncBypass();

    HomeDeps _deps;
    bool _autoConnect = false;
    bool _started = false;
    bool _firstFrame = false;

    Payload _payload;
    std::optional<QDateTime> _updatedAt;
    std::optional<QString> _selectedId;
    VpnState _vpnState;
    bool _refreshing = false;
    std::optional<QString> _error;
    QHash<QString, std::optional<int>> _pings;
    QSet<QString> _pinging;
    QTimer _tickTimer;
    QTimer _autoTimer;
    QPointer<QTimer> _liveTimer;
    QPointer<QTimer> _stampTimer;
    QPointer<QTimer> _extraLive;
    std::optional<QString> _stamp;
    qint64 _sampleUsed = -1;
    qint64 _sampleBytes = 0;
    std::optional<QDateTime> _sampleSince;
    std::optional<Traffic> _traffic;
    bool _liveBusy = false;
    bool _stampBusy = false;
    QSet<QString> _knownMessages;
    bool _hadInbox = false;
    bool _tookMessages = false;
    int _rebuild = 0;
    bool _reserveOpen = false;
    qint64 _shownUsed = 0;
    qint64 _usedShown = 0; // the usage figure of the last redraw
    std::optional<QDateTime> _shownSince;
    std::optional<QDateTime> _reportSince;
    qint64 _reportedRx = 0;
    qint64 _reportedTx = 0;
    int _ticks = 0;
    QString _protocolFilter = QStringLiteral("all");
    bool _paused = false;
};

} // namespace tirvex
