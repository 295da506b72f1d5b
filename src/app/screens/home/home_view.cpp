// HomeController: what the page and the server picker show, as maps of translated texts, numbers
// and palette role names. The layout rules live here so that they can be checked without QML.
#include "screens/home/home_controller.h"

#include "i18n/formatting.h"
#include "i18n/i18n.h"
#include "i18n/tr.h"
#include "records/app_message.h"
#include "shell/app_version.h"
#include "store/store.h"
#include "ui/ui_kit.h"

#include <QDateTime>
#include <algorithm>
#include <cmath>

namespace tirvex {

namespace {

using Map = QVariantMap;

// disconnected breaks out to the shared return at the end, as does any value outside the listed
// cases.
QString statusLabel(VpnStatus s) {
    switch (s) {
    case VpnStatus::connected: return QStringLiteral("متصل");
    case VpnStatus::connecting: return QStringLiteral("در حال اتصال");
    case VpnStatus::disconnecting: return QStringLiteral("در حال قطع");
    case VpnStatus::error: return QStringLiteral("اتصال ناموفق");
    case VpnStatus::disconnected: break;
    }
    return QStringLiteral("قطع");
}

// The palette role names here and below are read by QML. Every status except connected and error
// gets the muted text role.
QString statusRole(VpnStatus s) {
    if (s == VpnStatus::connected)
        return QStringLiteral("success");
    if (s == VpnStatus::error)
        return QStringLiteral("danger");
    return QStringLiteral("textMuted");
}

// Any status other than active, expiring or idle, including an empty one, is shown as danger.
QString serviceRole(const QString& status) {
    if (status == QLatin1String("active"))
        return QStringLiteral("success");
    if (status == QLatin1String("expiring"))
        return QStringLiteral("warning");
    if (status == QLatin1String("idle"))
        return QStringLiteral("info");
    return QStringLiteral("danger");
}

// The two Latin letters behind a flag made of regional indicators ("🇩🇪" -> "DE"), for a badge that
// does not depend on a colour emoji font.
QString flagLetters(const QString& flag) {
    // Code points U+1F1E6 to U+1F1FF map to A to Z, and every other character is skipped. The
    // result is kept only when exactly two letters were found. Text with one or three indicators
    // gives an empty string, and the badge shows no letters.
    QString letters;
    const QList<uint> points = flag.toUcs4();
    for (uint p : points) {
        if (p >= 0x1F1E6 && p <= 0x1F1FF)
            letters.append(QChar(char16_t('A' + (p - 0x1F1E6))));
    }
    return letters.size() == 2 ? letters : QString();
}

// The notice key: "nt:" and the 30-bit one-at-a-time hash of title + body over UTF-16 units.
QString noticeKey(const Notice& n) {
    // The key changes whenever a notice's title or body changes, so a hidden entry no longer
    // matches an edited notice. A zero hash is moved to 1, so the key is never "nt:0".
    quint32 h = 0;
    const QString text = n.title + n.body;
    for (QChar c : text) {
        h += c.unicode();
        h += h << 10;
        h ^= h >> 6;
    }
    h += h << 3;
    h ^= h >> 11;
    h += h << 15;
    h &= 0x3FFFFFFF;
    if (h == 0)
        h = 1;
    return QStringLiteral("nt:") + QString::number(h);
}

} // namespace

// Rounds down to whole units. 59 s gives the "now" text and 3599 s gives 59 minutes. 3600 s gives
// 1 hour, and 90000 s (1500 minutes, 25 hours) gives 1 day. A negative elapsed time is clamped to
// zero and also reads as now.
QString HomeController::ago(qint64 elapsedSeconds) {
    const qint64 minutes = std::max<qint64>(0, elapsedSeconds / 60);
    if (minutes < 1)
        return tirvex::tr(QStringLiteral("همین حالا"));
    if (minutes < 60)
        return tirvex::tr(faDigits(minutes) + QStringLiteral(" دقیقه پیش"));
    const qint64 hours = minutes / 60;
    if (hours < 24)
        return tirvex::tr(faDigits(hours) + QStringLiteral(" ساعت پیش"));
    return tirvex::tr(faDigits(hours / 24) + QStringLiteral(" روز پیش"));
}

// The bounds are exclusive: 299 ms is success, 300 ms is warning, and 800 ms or more is danger.
QString HomeController::pingRole(int ms) {
    if (ms < 300)
        return QStringLiteral("success");
    if (ms < 800)
        return QStringLiteral("warning");
    return QStringLiteral("danger");
}

// A chip has three states. While a measurement runs it shows only a spinner, which wins over any
// older result. A never-measured server gets an empty map, so the chip stays hidden. Otherwise the
// chip is visible, with milliseconds and a role, or a no-reply text in danger.
QVariantMap HomeController::pingChip(const VpnServer& server) const {
    Map chip;
    if (_pinging.contains(server.id)) {
        chip.insert(QStringLiteral("spinner"), true);
        return chip;
    }
    const auto it = _pings.constFind(server.id);
    if (it == _pings.constEnd())
        return chip;
    chip.insert(QStringLiteral("visible"), true);
    if (!it.value()) {
        chip.insert(QStringLiteral("text"), tirvex::tr(QStringLiteral("بدون پاسخ")));
        chip.insert(QStringLiteral("role"), QStringLiteral("danger"));
    } else {
        chip.insert(QStringLiteral("text"), faDigits(qint64(*it.value())) + QStringLiteral(" ms"));
        chip.insert(QStringLiteral("role"), pingRole(*it.value()));
    }
    return chip;
}

QVariantMap HomeController::tileOf(const VpnServer& s) const {
    // The same availability-and-support test as connectable() in the server logic, repeated here
    // for the tile.
    const bool connectable = s.available && s.supported();
    const QString flag = flagFor(s.location, s.title);
    QString second;
    // The second line and the opacity follow three cases. A connectable server shows its subtitle
    // at 1.0. An available but unsupported server shows its protocol label and a coming-soon text
    // at 0.5. An unavailable server shows the inactive text at 0.4.
    if (connectable)
        second = s.subtitle();
    else if (s.available)
        second = s.protocolLabel() + QStringLiteral(" · ") + tirvex::tr(QStringLiteral("بهزودی"));
    else
        second = tirvex::tr(QStringLiteral("سرویس غیرفعال"));
    return Map{
        {QStringLiteral("id"), s.id},
        {QStringLiteral("title"), s.title},
        {QStringLiteral("subtitle"), second},
        {QStringLiteral("opacity"), connectable ? 1.0 : s.available ? 0.5 : 0.4},
        {QStringLiteral("flag"), flagLetters(flag)},
        {QStringLiteral("icon"), s.isWireguard() ? QStringLiteral("shield_lock") : QStringLiteral("bolt")},
        {QStringLiteral("selected"), _selectedId && *_selectedId == s.id},
        {QStringLiteral("connectedHere"),
         _vpnState.status == VpnStatus::connected && _vpnState.serverId && *_vpnState.serverId == s.id},
        {QStringLiteral("ping"), pingChip(s)},
    };
}

// The query is trimmed and lower-cased, then matched as a substring of title, space and subtitle.
// The search always uses the subtitle, even when the tile shows a different second line. It runs
// over the filtered and sorted list, so tiles keep the picker's order.
QVariantList HomeController::pickerTiles(const QString& query) const {
    const QString q = query.trimmed().toLower();
    QVariantList tiles;
    for (const VpnServer& s : _visibleServers()) {
        if (!q.isEmpty() && !(s.title + QLatin1Char(' ') + s.subtitle()).toLower().contains(q))
            continue;
        tiles.append(tileOf(s));
    }
    return tiles;
}

QVariantMap HomeController::picker() const {
    // The store is checked for null here, unlike in _visibleServers.
    const bool byPing = _deps.store && _deps.store->serverSort() == QLatin1String("ping");
    // One chip per family present, in a fixed order, when the servers span two families or more.
    const QList<std::pair<QString, QString>> families{{QStringLiteral("wireguard"), QStringLiteral("WireGuard")},
                                                      {QStringLiteral("v2ray"), QStringLiteral("V2Ray")},
                                                      {QStringLiteral("openvpn"), QStringLiteral("OpenVPN")}};
    QVariantList chips;
    int present = 0;
    // Counts each family across all servers, ignoring the current filter. Example: 3 WireGuard and
    // 2 V2Ray give the chips All (5), WireGuard (3) and V2Ray (2). With only one family, present
    // stays 1 and no chips are sent.
    for (const auto& [key, label] : families) {
        const auto n = std::count_if(_servers().begin(), _servers().end(),
                                     [&](const VpnServer& s) { return _family(s) == key; });
        if (n == 0)
            continue;
        ++present;
        chips.append(Map{{QStringLiteral("key"), key},
                         {QStringLiteral("label"), label + QStringLiteral(" (") + faDigits(qint64(n)) + QLatin1Char(')')},
                         {QStringLiteral("selected"), _protocolFilter == key}});
    }
    // The "all" chip is added after the loop so it always comes first. Its count is the full
    // server list.
    chips.prepend(Map{{QStringLiteral("key"), QStringLiteral("all")},
                      {QStringLiteral("label"), tirvex::tr(QStringLiteral("همه")) + QStringLiteral(" (") +
                                                    faDigits(qint64(_servers().size())) + QLatin1Char(')')},
                      {QStringLiteral("selected"), _protocolFilter == QLatin1String("all")}});
    // Three texts are built from state here. "search" turns on only when there are more than six
    // servers. "emptyText" tells apart having no servers at all from a filter or query that
    // matches none.
    return Map{
        {QStringLiteral("title"),
         tirvex::tr(QStringLiteral("انتخاب سرور (") + faDigits(qint64(_servers().size())) + QLatin1Char(')'))},
        {QStringLiteral("refreshing"), _refreshing},
        {QStringLiteral("byPing"), byPing},
        {QStringLiteral("sortTip"), tirvex::tr(byPing ? QStringLiteral("مرتبسازی: کمترین پینگ")
                                                      : QStringLiteral("مرتبسازی بر اساس پینگ"))},
        {QStringLiteral("chips"), present >= 2 ? chips : QVariantList()},
        {QStringLiteral("search"), _servers().size() > 6},
        {QStringLiteral("pinging"), !_pinging.isEmpty()},
        {QStringLiteral("emptyText"),
         tirvex::tr(_servers().isEmpty() ? QStringLiteral("هنوز سروری برای اشتراک شما ساخته نشده است.")
                                         : QStringLiteral("سروری با این مشخصات پیدا نشد."))},
        {QStringLiteral("rebuild"), _rebuild},
    };
}

// With nothing selected, the card shows a prompt in the accent tint. Otherwise it needs attention,
// and takes the warning tint, when the server is unavailable or its last ping got no reply.
QVariantMap HomeController::serverCard() const {
    const auto server = _selected();
    Map card;
    card.insert(QStringLiteral("selected"), server.has_value());
    if (!server) {
        card.insert(QStringLiteral("attention"), false);
        card.insert(QStringLiteral("caption"), tirvex::tr(QStringLiteral("سروری انتخاب نشده")));
        card.insert(QStringLiteral("title"), tirvex::tr(QStringLiteral("برای انتخاب بزنید")));
        card.insert(QStringLiteral("tint"), QStringLiteral("accent"));
        return card;
    }
    const auto it = _pings.constFind(server->id);
    // Silent only when an entry exists and holds no value. A server that was never measured is not
    // silent.
    const bool silent = it != _pings.constEnd() && !it.value();
    const bool attention = !server->available || silent;
    card.insert(QStringLiteral("attention"), attention);
    card.insert(QStringLiteral("tint"), attention ? QStringLiteral("warning") : QStringLiteral("accent"));
    card.insert(QStringLiteral("caption"), tirvex::tr(QStringLiteral("سرور انتخابی (از ") +
                                                      faDigits(qint64(_servers().size())) + QStringLiteral(" سرور)")));
    card.insert(QStringLiteral("title"), server->title);
    // Unavailability outranks silence, so an unavailable server that also got no reply shows the
    // unavailable text.
    card.insert(QStringLiteral("line"),
                !server->available ? tirvex::tr(QStringLiteral("این سرور الان در دسترس نیست"))
                : silent           ? tirvex::tr(QStringLiteral("بدون پاسخ؛ سرور دیگری را امتحان کنید"))
                                   : server->subtitle());
    const QString flag = flagLetters(flagFor(server->location, server->title));
    card.insert(QStringLiteral("flag"), flag);
    card.insert(QStringLiteral("icon"), server->isWireguard() ? QStringLiteral("shield_lock") : QStringLiteral("bolt"));
    card.insert(QStringLiteral("ping"), pingChip(*server));
    return card;
}

// Builds the whole home page as one map, section by section. Each call reads the current payload,
// VPN state and store afresh.
QVariantMap HomeController::view() const {
    const ServiceInfo& svc = _payload.service;
    const AppMeta& app = _payload.app;
    const bool usable = svc.isUsable();
    Map v;
    // An empty app title falls back to the product name.
    v.insert(QStringLiteral("title"), app.title.isEmpty() ? QStringLiteral("Tirvex VPN") : app.title);
    v.insert(QStringLiteral("updated"),
             _updatedAt ? tirvex::tr(QStringLiteral("بهروزرسانی: ")) + ago(_updatedAt->secsTo(now())) : QString());
    v.insert(QStringLiteral("refreshing"), _refreshing);

    // The connect section.
    const bool connected = _vpnState.status == VpnStatus::connected;
    v.insert(QStringLiteral("connected"), connected);
    v.insert(QStringLiteral("statusLabel"), tirvex::tr(statusLabel(_vpnState.status)));
    v.insert(QStringLiteral("statusRole"), statusRole(_vpnState.status));
    // The duration appears only while connected and a start time is known.
    v.insert(QStringLiteral("duration"),
             connected && _vpnState.since
                 ? durationLabel(std::chrono::milliseconds(_vpnState.since->msecsTo(now())))
                 : QString());
    v.insert(QStringLiteral("trafficVisible"), connected && _traffic.has_value());
    // Download and upload totals are filled whenever traffic data exists, but "trafficVisible"
    // also requires a live connection.
    v.insert(QStringLiteral("down"), _traffic ? humanBytes(_traffic->downloadTotal) : QString());
    v.insert(QStringLiteral("up"), _traffic ? humanBytes(_traffic->uploadTotal) : QString());
    v.insert(QStringLiteral("hasServers"), !_servers().isEmpty());

    // The bell: alerts and unread messages.
    const QStringList hidden = _deps.store ? _deps.store->inboxHidden() : QStringList();
    int alerts = 0;
    // The badge counts these items: each notice whose key is not hidden, a newer app update, an
    // unusable service, an active promo, and a usable but expiring service. Unread inbox messages
    // are added on top. Example: two notices with one hidden, an expiring service and three unread
    // messages give 1 + 1 + 3 = 5.
    for (const Notice& n : _payload.notices) {
        if (!hidden.contains(noticeKey(n)))
            ++alerts;
    }
    if (app.update && isNewerVersion(app.update->version))
        ++alerts;
    if (!usable)
        ++alerts;
    if (_payload.promo && _payload.promo->active)
        ++alerts;
    if (usable && svc.status == QLatin1String("expiring"))
        ++alerts;
    int unread = 0;
    if (_deps.store) {
        const QStringList read = _deps.store->inboxRead();
        for (const AppMessage& m : _deps.store->inbox()) {
            if (!read.contains(m.key))
                ++unread;
        }
    }
    const int badge = alerts + unread;
    v.insert(QStringLiteral("badge"), badge);
    v.insert(QStringLiteral("badgeText"), faDigits(qint64(badge)));
    // The badge and the bell turn to danger when the service is unusable.
    v.insert(QStringLiteral("badgeRole"), usable ? QStringLiteral("warning") : QStringLiteral("danger"));
    v.insert(QStringLiteral("bellIcon"), badge > 0 ? QStringLiteral("notifications_active")
                                                   : QStringLiteral("notifications"));
    v.insert(QStringLiteral("bellRole"), usable ? QStringLiteral("textMuted") : QStringLiteral("danger"));

    // The service card.
    const qint64 used = _usedShown;
    v.insert(QStringLiteral("serviceName"), svc.name);
    v.insert(QStringLiteral("serviceStatus"), svc.statusLabel);
    v.insert(QStringLiteral("serviceRole"), serviceRole(svc.status));
    v.insert(QStringLiteral("usage"), humanBytes(used));
    QString usageCaption;
    // The caption is chosen in priority order. The campaign's unlimited state wins over a missing
    // quota, which wins over fair-usage wording. A plain quota comes last.
    if (svc.unlimitedNow)
        usageCaption = tirvex::tr(QStringLiteral("الان نامحدود (کمپین اپ)"));
    else if (!svc.quotaBytes)
        usageCaption = tirvex::tr(QStringLiteral("حجم نامحدود"));
    else if (svc.fairUsage)
        usageCaption = tirvex::tr(QStringLiteral("نامحدود · سقف منصفانه ") + humanBytes(*svc.quotaBytes));
    else
        usageCaption = tirvex::tr(QStringLiteral("از ") + humanBytes(*svc.quotaBytes));
    v.insert(QStringLiteral("usageCaption"), usageCaption);
    // While waiting for the first connection, the time left shows a dash. A missing daysLeft shows
    // the unlimited text.
    if (svc.waitingFirstConnect)
        v.insert(QStringLiteral("timeLeft"), QStringLiteral("—"));
    else if (!svc.daysLeft)
        v.insert(QStringLiteral("timeLeft"), tirvex::tr(QStringLiteral("نامحدود")));
    else
        v.insert(QStringLiteral("timeLeft"), tirvex::tr(faDigits(*svc.daysLeft) + QStringLiteral(" روز")));
    v.insert(QStringLiteral("timeCaption"),
             svc.waitingFirstConnect ? tirvex::tr(QStringLiteral("از اولین اتصال شروع میشود"))
                                     : tirvex::tr(QStringLiteral("تا ") + faDigits(svc.expiresLabel)));
    // The bar is shown only for a non-zero quota, so the fraction never divides by zero. Example:
    // 9 GB used of 10 GB gives 0.9, which is warning (above 0.85) and 90 percent. Usage above the
    // quota is clamped to 1.0 and 100 percent.
    const bool bar = svc.quotaBytes && *svc.quotaBytes != 0;
    v.insert(QStringLiteral("bar"), bar);
    if (bar) {
        const double fraction = std::clamp(double(used) / double(*svc.quotaBytes), 0.0, 1.0);
        v.insert(QStringLiteral("fraction"), fraction);
        v.insert(QStringLiteral("barRole"), fraction > 0.85 ? QStringLiteral("warning") : QStringLiteral("accent"));
        v.insert(QStringLiteral("percent"),
                 tirvex::tr(faDigits(qint64(std::lround(fraction * 100))) + QStringLiteral("٪ مصرف شده")));
    }

    // The reserved plan.
    v.insert(QStringLiteral("reserved"), !app.reservedPlan.isEmpty());
    v.insert(QStringLiteral("reservedName"), app.reservedPlan);
    QVariantList reservedChips;
    // Quota and duration chips are always added for a reserved plan, each with an unlimited text
    // when unset. The devices chip is added only when a maximum is set.
    if (app.reservedInfo) {
        const ReservedInfo& r = *app.reservedInfo;
        reservedChips.append(Map{{QStringLiteral("icon"), QStringLiteral("data_usage")},
                                 {QStringLiteral("text"), r.quotaBytes ? humanBytes(*r.quotaBytes)
                                                                       : tirvex::tr(QStringLiteral("حجم نامحدود"))}});
        reservedChips.append(
            Map{{QStringLiteral("icon"), QStringLiteral("calendar_month")},
                {QStringLiteral("text"), r.durationDays
                                             ? tirvex::tr(faDigits(*r.durationDays) + QStringLiteral(" روز"))
                                             : tirvex::tr(QStringLiteral("بدون محدودیت زمان"))}});
        if (r.maxDevices)
            reservedChips.append(Map{{QStringLiteral("icon"), QStringLiteral("devices")},
                                     {QStringLiteral("text"), tirvex::tr(faDigits(*r.maxDevices) + QStringLiteral(" کاربره"))}});
    }
    v.insert(QStringLiteral("reservedChips"), reservedChips);

    // Service actions: the renew button and at most one second action.
    const UiKit& kit = UiKit::instance();
    // At most one second action is chosen. Without an account, it is the bot, if a link exists.
    // With two or more subscriptions, it is the list. Otherwise it is buy, when a shop exists.
    // When nothing applies, "second" is empty and no secondText, secondIcon or secondReady keys
    // are set.
    QString second;
    if (!app.account) {
        if (!app.botLink.isEmpty())
            second = QStringLiteral("bot");
    } else if (app.account->subscriptions.size() >= 2) {
        second = QStringLiteral("subs");
    } else if (app.shop) {
        second = QStringLiteral("buy");
    }
    v.insert(QStringLiteral("second"), second);
    if (second == QLatin1String("bot")) {
        v.insert(QStringLiteral("secondText"), tirvex::tr(QStringLiteral("همگام با ربات")));
        v.insert(QStringLiteral("secondIcon"), QStringLiteral("send"));
        v.insert(QStringLiteral("secondReady"), true);
    } else if (second == QLatin1String("subs")) {
        v.insert(QStringLiteral("secondText"),
                 tirvex::tr(QStringLiteral("اشتراکها (") + faDigits(qint64(app.account->subscriptions.size())) +
                            QLatin1Char(')')));
        v.insert(QStringLiteral("secondIcon"), QStringLiteral("list"));
        v.insert(QStringLiteral("secondReady"), false); // the subscriptions list comes with the menu
    } else if (second == QLatin1String("buy")) {
        v.insert(QStringLiteral("secondText"), tirvex::tr(QStringLiteral("خرید تازه")));
        v.insert(QStringLiteral("secondIcon"), QStringLiteral("add_shopping_cart"));
        v.insert(QStringLiteral("secondReady"), false); // buying for the account comes with the menu
    }
    v.insert(QStringLiteral("shop"), app.shop);
    v.insert(QStringLiteral("renewText"), tirvex::tr(usable ? QStringLiteral("تمدید / رزرو")
                                                            : QStringLiteral("تمدید اشتراک")));
    // Pressing shows the blocker when there is one, so the button then works without the shop page.
    v.insert(QStringLiteral("renewReady"), !app.renewBlocker.isEmpty() || kit.hasQml(QStringLiteral("ShopPage")));

    // Pages of the rest of the program: their entry points are enabled once they exist.
    v.insert(QStringLiteral("alertsReady"), false);
    v.insert(QStringLiteral("menuReady"), false);
    v.insert(QStringLiteral("switchReady"), false);
    // Ready only when the pay page's QML is present.
    v.insert(QStringLiteral("payReady"), kit.hasQml(QStringLiteral("PayPage")));
    // Uses the same present-and-non-empty test as openPendingOrder, so the entry shows only when
    // pressing it will act.
    const auto pending = _deps.store ? _deps.store->pendingOrder() : std::nullopt;
    v.insert(QStringLiteral("pendingOrder"), pending && !pending->isEmpty());

    // Bottom lines.
    v.insert(QStringLiteral("errorLine"),
             _error ? tirvex::tr(QStringLiteral("بهروزرسانی ناموفق: ") + *_error +
                                 QStringLiteral(" — اطلاعات ذخیرهشده نمایش داده میشود."))
                    : QString());
    v.insert(QStringLiteral("supportLine"),
             app.support.isEmpty() ? QString() : tirvex::tr(QStringLiteral("پشتیبانی: ")) + app.support);
    v.insert(QStringLiteral("versionLine"),
             tirvex::tr(QStringLiteral("Tirvex VPN") + QStringLiteral(" · نسخهی ") + faDigits(QString::fromLatin1(kAppVersion))));
    return v;
}

} // namespace tirvex
