// HomeController: the connect button's action, connecting to a server and following the tunnel.
#include "screens/home/home_controller.h"

#include "i18n/tr.h"
#include "screens/home/tunnel_port.h"
#include "store/store.h"
#include "tunnel/bypass.h"
#include "tunnel/xray_config.h"

namespace tirvex {

// A live or half-made connection is taken down; otherwise the selected server, possibly none, goes
// to _connect, which reports the no-server case itself.
QCoro::Task<> HomeController::_toggle() {
    const VpnStatus s = _vpnState.status;
    if (s == VpnStatus::connected || s == VpnStatus::connecting) {
        co_await _deps.tunnel->disconnect();
        co_return;
    }
    std::optional<VpnServer> server = _selected();
    co_await _connect(std::move(server));
}

void HomeController::toggle() {
    // Nothing to do while the tunnel is being taken down.
    if (_vpnState.status == VpnStatus::disconnecting)
        return;
    // The task runs unawaited; detach logs any failure it leaves unhandled.
    detach(_toggle());
}

// The checks run in order, and each ends the attempt with the inactive notice or an error snack:
// unusable service or unavailable server, then no server, then an unsupported protocol, then a
// refused VPN permission.
QCoro::Task<> HomeController::_connect(std::optional<VpnServer> server) {
    if (!_payload.service.isUsable() || (server && !server->available)) {
        co_await _showInactive();
        co_return;
    }
    if (!server) {
        _snack(_servers().isEmpty()
                   ? tirvex::tr(QStringLiteral(
                         "هنوز سروری برای اشتراک شما ساخته نشده است؛ با پشتیبانی تماس بگیرید."))
                   : tirvex::tr(QStringLiteral("یک سرور انتخاب کنید.")),
               true);
        co_return;
    }
    if (!server->supported()) {
        _snack(tirvex::tr(QStringLiteral("اتصال ") + server->protocolLabel() +
                          QStringLiteral(" در نسخههای بعدی اپ اضافه میشود.")),
               true);
        co_return;
    }
    if (!_deps.tunnel->prepare()) {
        _snack(tirvex::tr(QStringLiteral("برای اتصال باید اجازهی ساخت VPN را بدهید.")), true);
        co_return;
    }
    // The page shows connecting before the tunnel answers; later tunnel states replace this
    // through _onVpnState.
    VpnState optimistic;
    optimistic.status = VpnStatus::connecting;
    optimistic.serverId = server->id;
    _vpnState = optimistic;
    _traffic.reset();
    notify();

    // The page can be destroyed while connect is awaited, so self is checked before any member is
    // touched afterwards.
    QPointer<HomeController> self(this);
    const QString title = _payload.app.title;
    std::optional<BypassData> bypass;
    if (Bypass::active(*_deps.store, _payload.app.bypass))
        bypass = _deps.store->bypassData();
    try {
        const VpnServer target = *server;
        co_await _deps.tunnel->connect(target, bypass, title);
    } catch (const XrayConfigException& e) {
        if (!self)
            co_return;
        _vpnState = VpnState{};
        notify();
        _snack(e.message(), true);
    }
}

// Usage is reported before leaving connected because _traffic is cleared below for every
// non-connected state. connectedAnew fires only on the step from connecting to connected, not when
// connected is repeated.
void HomeController::_onVpnState(const VpnState& state) {
    const VpnStatus previous = _vpnState.status;
    if (previous == VpnStatus::connected && state.status != VpnStatus::connected)
        _reportTraffic();
    _vpnState = state;
    if (state.status != VpnStatus::connected)
        _traffic.reset();
    notify();
    if (state.status == VpnStatus::error) {
        if (state.error && !state.error->isEmpty())
            _snack(*state.error, true);
        return;
    }
    if (previous == VpnStatus::connecting && state.status == VpnStatus::connected)
        emit connectedAnew();
}

} // namespace tirvex
