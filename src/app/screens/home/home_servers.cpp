// HomeController: which server is chosen, measuring the servers, the picker's order and choosing.
#include "screens/home/home_controller.h"

#include "i18n/tr.h"
#include "screens/home/tunnel_port.h"
#include "store/store.h"

#include <algorithm>
#include <vector>

namespace tirvex {

namespace {
// A server counts as connectable only when it is both available and supported. Selection and
// pinging both use this test.
bool connectable(const VpnServer& s) { return s.available && s.supported(); }
} // namespace

// Looks up the stored id in the current server list. Returns nullopt when nothing is selected or
// when the id has left the list.
std::optional<VpnServer> HomeController::_selected() const {
    if (!_selectedId)
        return std::nullopt;
    for (const VpnServer& s : _servers()) {
        if (s.id == *_selectedId)
            return s;
    }
    return std::nullopt;
}

// Keeps the current choice while it is still connectable. Otherwise it picks the first connectable
// server in list order and saves it to the store. Example: with [A unavailable, B unsupported, C
// usable] and A selected, C becomes the selection.
void HomeController::_ensureSelection() {
    if (const auto current = _selected(); current && connectable(*current))
        return;
    const auto& list = _servers();
    const auto found = std::find_if(list.begin(), list.end(), connectable);
    if (found == list.end()) {
        if (!list.isEmpty())
            return; // nothing better: the stale choice stays
        // An empty list clears the selection in memory only; the store keeps its last saved id.
        _selectedId.reset();
        return;
    }
    _selectedId = found->id;
    _deps.store->setSelectedServer(found->id);
}

// The server is taken by value for the coroutine. A nullopt result means no reply and is stored as
// such, which differs from having no entry (never measured). Removing the id from _pinging stops
// that server's spinner.
QCoro::Task<> HomeController::pingOne(VpnServer server) {
    QPointer<HomeController> self(this);
    const QString id = server.id;
    std::optional<int> ms = co_await _deps.tunnel->ping(std::move(server));
    if (!self)
        co_return;
    _pings.insert(id, ms);
    _pinging.remove(id);
    notify();
}

// Marks every connectable server as pinging before the first request, so all spinners appear
// together. Example: 10 targets run as batches starting at 0, 4 and 8, of sizes 4, 4 and 2.
QCoro::Task<> HomeController::_pingAll() {
    QList<VpnServer> targets;
    for (const VpnServer& s : _servers()) {
        if (connectable(s))
            targets.append(s);
    }
    if (targets.isEmpty())
        co_return;
    for (const VpnServer& s : targets)
        _pinging.insert(s.id);
    notify();
    QPointer<HomeController> self(this);
    for (qsizetype i = 0; i < targets.size(); i += 4) {
        // One batch of up to four runs together; the next starts when all four have ended.
        std::vector<QCoro::Task<>> batch;
        for (qsizetype j = i; j < std::min(i + 4, targets.size()); ++j)
            batch.push_back(pingOne(targets[j]));
        for (QCoro::Task<>& t : batch)
            co_await std::move(t);
        // Stops starting new batches once the controller is gone. Each running pingOne checks its
        // own pointer.
        if (!self)
            co_return;
    }
}

// Any protocol other than wireguard or openvpn, including an empty one, is grouped as v2ray. The
// returned keys match the family filter chips.
QString HomeController::_family(const VpnServer& server) {
    if (server.protocol == QLatin1String("wireguard"))
        return QStringLiteral("wireguard");
    if (server.protocol == QLatin1String("openvpn"))
        return QStringLiteral("openvpn");
    return QStringLiteral("v2ray");
}

// Lower keys sort first. The order is: a measured ping in milliseconds, then never measured
// (2^28), then no reply (2^29), then unavailable (2^30). Example: A at 120 ms, B unmeasured, C
// unavailable with 50 ms sort as A, B, C.
qint64 HomeController::sortKey(const VpnServer& server, const QHash<QString, std::optional<int>>& pings) {
    if (!server.available)
        return 1073741824;
    const auto it = pings.constFind(server.id);
    if (it == pings.constEnd())
        return 268435456;
    if (!it.value())
        return 536870912;
    return *it.value();
}

// Keeps every server when the filter is "all", otherwise only the matching family. Servers are
// reordered only when the stored sort is "ping". The stable sort keeps list order among equal
// keys, such as several unmeasured servers.
QList<VpnServer> HomeController::_visibleServers() const {
    QList<VpnServer> list;
    for (const VpnServer& s : _servers()) {
        if (_protocolFilter == QLatin1String("all") || _family(s) == _protocolFilter)
            list.append(s);
    }
    if (_deps.store->serverSort() == QLatin1String("ping")) {
        std::stable_sort(list.begin(), list.end(), [this](const VpnServer& a, const VpnServer& b) {
            return sortKey(a, _pings) < sortKey(b, _pings);
        });
    }
    return list;
}

// Switches between "ping" and "default" and saves the choice. Switching to ping starts a
// measurement only when there are no results yet and none is running, so toggling back and forth
// does not start it again.
void HomeController::toggleSort() {
    const QString order =
        _deps.store->serverSort() == QLatin1String("ping") ? QStringLiteral("default") : QStringLiteral("ping");
    _deps.store->setServerSort(order);
    notify();
    _snack(order == QLatin1String("ping") ? tirvex::tr(QStringLiteral("سرورها بر اساس کمترین پینگ مرتب شدند."))
                                          : tirvex::tr(QStringLiteral("ترتیب پیشفرض سرورها.")));
    if (order == QLatin1String("ping") && _pings.isEmpty() && _pinging.isEmpty())
        detach(_pingAll());
}

// The early return avoids a redraw when the family is unchanged.
void HomeController::setProtocolFilter(const QString& family) {
    if (_protocolFilter == family)
        return;
    _protocolFilter = family;
    notify();
}

void HomeController::pingAll() { detach(_pingAll()); }

// false asks for a normal refresh; afterPurchase and _renew force one with true.
void HomeController::refresh() { detach(_refresh(false)); }

// An unavailable server opens the inactive modal instead of being selected. An unsupported one
// only shows a snack. Otherwise the selection is set and saved. If the tunnel is connected or
// connecting to a different server, it connects to the new one; when idle, only the selection
// changes.
QCoro::Task<> HomeController::_select(VpnServer server) {
    if (!server.available) {
        co_await _showInactive();
        co_return;
    }
    if (!server.supported()) {
        _snack(tirvex::tr(QStringLiteral("اتصال ") + server.protocolLabel() +
                          QStringLiteral(" در نسخههای بعدی اپ اضافه میشود.")));
        co_return;
    }
    const VpnStatus s = _vpnState.status;
    const bool busyElsewhere = (s == VpnStatus::connected || s == VpnStatus::connecting) &&
                               _vpnState.serverId != std::optional<QString>(server.id);
    _selectedId = server.id;
    notify();
    _deps.store->setSelectedServer(server.id);
    if (busyElsewhere)
        co_await _connect(server);
}

// The sheet gets the controller itself as "home", so the sheet's QML can call back into it. An
// invalid result means the sheet was dismissed. An id that is no longer in the list is ignored.
QCoro::Task<> HomeController::showPicker() {
    QPointer<HomeController> self(this);
    if (!_deps.ports.modals)
        co_return;
    SheetRequest sheet;
    sheet.content = qmlUrl(QStringLiteral("screens/home/ServerPickerSheet.qml"));
    sheet.properties.insert(QStringLiteral("home"), QVariant::fromValue<QObject*>(this));
    sheet.initialFraction = 0.72;
    sheet.minFraction = 0.40;
    sheet.maxFraction = 0.94;
    const QVariant chosen = co_await _deps.ports.modals->showSheet(sheet);
    if (!self || !chosen.isValid())
        co_return;
    const QString id = chosen.toString();
    for (const VpnServer& s : _servers()) {
        if (s.id == id) {
            co_await _select(s);
            co_return;
        }
    }
}

void HomeController::showServerPicker() { detach(showPicker()); }

} // namespace tirvex
