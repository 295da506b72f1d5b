// Server choice, measurement and order, connecting, and what the page shows.
#include "home_fixture.h"

#include "i18n/i18n.h"
#include "i18n/tr.h"

#include <gtest/gtest.h>

namespace tirvex::test {
namespace {

class HomeServers : public HomeFixture {};

TEST_F(HomeServers, SelectionRepair) {
    struct Case {
        const char* name;
        json servers;
        std::optional<QString> stored;
        std::optional<QString> expect;
        std::optional<QString> storedAfter;
    };
    // In "stale id replaced", x is unsupported and a is unavailable, so b is the first connectable
    // server.
    const Case cases[] = {
        {"kept", json::array({server("a"), server("b")}), QStringLiteral("b"), QStringLiteral("b"), QStringLiteral("b")},
        {"stale id replaced", json::array({server("x", "openvpn"), server("a", "vless", false), server("b")}),
         QStringLiteral("gone"), QStringLiteral("b"), QStringLiteral("b")},
        {"unusable choice replaced", json::array({server("a", "vless", false), server("b")}), QStringLiteral("a"),
         QStringLiteral("b"), QStringLiteral("b")},
        {"nothing connectable keeps the stale id", json::array({server("x", "openvpn"), server("a", "vless", false)}),
         QStringLiteral("gone"), QStringLiteral("gone"), QStringLiteral("gone")},
        {"empty list clears in memory only", json::array(), QStringLiteral("a"), std::nullopt, QStringLiteral("a")},
    };
    for (const Case& c : cases) {
        signInWith(payloadWith(c.servers));
        store->setSelectedServer(c.stored);
        HomeController& h = make();
        h._ensureSelection();
        EXPECT_EQ(h.selectedId(), c.expect) << c.name;
        EXPECT_EQ(store->selectedServer(), c.storedAfter) << c.name;
    }
}

TEST_F(HomeServers, PingAllMeasuresConnectableServersInBatchesOfFour) {
    json list = json::array();
    for (int i = 0; i < 9; ++i)
        list.push_back(server("s" + std::to_string(i)));
    // One unavailable and one unsupported server, neither of which may be measured.
    list.push_back(server("off", "vless", false));
    list.push_back(server("ovpn", "openvpn"));
    signInWith(payloadWith(list));
    // Only s0 answers; the other eight get nullopt but are still entered in pings().
    tunnel.pingAnswers.insert(QStringLiteral("s0"), 120);
    HomeController& h = make();
    run(h._pingAll());
    EXPECT_EQ(tunnel.pinged.size(), 9);
    EXPECT_FALSE(tunnel.pinged.contains(QStringLiteral("off")));
    EXPECT_FALSE(tunnel.pinged.contains(QStringLiteral("ovpn")));
    // Nine servers in batches of four never run more than four at once.
    EXPECT_EQ(tunnel.maxPingsRunning, 4);
    // Each batch starts when the previous one has ended: 0,1,2,3 | 0,1,2,3 | 0.
    EXPECT_EQ(tunnel.runningAtStart, (QList<int>{0, 1, 2, 3, 0, 1, 2, 3, 0}));
    // Nothing is left marked as being measured once _pingAll ends.
    EXPECT_TRUE(h.pinging().isEmpty());
    EXPECT_EQ(h.pings().value(QStringLiteral("s0")), std::optional<int>(120));
    EXPECT_TRUE(h.pings().contains(QStringLiteral("s1")));
    EXPECT_FALSE(h.pings().value(QStringLiteral("s1")).has_value());
    EXPECT_FALSE(h.pings().contains(QStringLiteral("off")));
}

TEST_F(HomeServers, PingOrderKeys) {
    signInWith(payloadWith(json::array({server("slow"), server("fresh"), server("silent"), server("off", "vless", false),
                                        server("fast"), server("ovpn", "openvpn")})));
    store->setServerSort(QStringLiteral("ping"));
    HomeController& h = make();
    // The 5 ms answer for "ovpn" is never asked for, since unsupported servers are not measured.
    tunnel.pingAnswers = {{QStringLiteral("slow"), 900}, {QStringLiteral("fast"), 40}, {QStringLiteral("ovpn"), 5}};
    run(h._pingAll());
    QStringList order;
    for (const VpnServer& s : h._visibleServers())
        order.append(s.id);
    // Unsupported but available servers are never measured: they sort as unmeasured, before the
    // servers that did not answer ("fresh" and "silent" got no answer), and unavailable ones last.
    EXPECT_EQ(order, (QStringList{QStringLiteral("fast"), QStringLiteral("slow"), QStringLiteral("ovpn"),
                                  QStringLiteral("fresh"), QStringLiteral("silent"), QStringLiteral("off")}));
    QHash<QString, std::optional<int>> pings{{QStringLiteral("off"), 1}};
    VpnServer off;
    off.id = QStringLiteral("off");
    off.available = false;
    // An unavailable server's key is 2^30 whatever its ping, which puts it after every measured
    // and unmeasured one.
    EXPECT_EQ(HomeController::sortKey(off, pings), 1073741824);
}

TEST_F(HomeServers, SortToggleMeasuresOnlyWhenNothingWasMeasured) {
    signInWith(payloadWith(json::array({server("a"), server("b")})));
    HomeController& h = make();
    h.toggleSort();
    EXPECT_EQ(store->serverSort(), QStringLiteral("ping"));
    // The first switch to ping order measures both servers because nothing had been measured yet.
    EXPECT_TRUE(waitUntil([&] { return tunnel.pinged.size() == 2 && h.pinging().isEmpty(); }));
    h.toggleSort();
    EXPECT_EQ(store->serverSort(), QStringLiteral("default"));
    h.toggleSort();
    // 100 ms gives any wrong measurement time to start; the third toggle back to ping finds
    // results and measures nothing.
    waitUntil([] { return false; }, std::chrono::milliseconds(100));
    EXPECT_EQ(tunnel.pinged.size(), 2);
    EXPECT_EQ(snackTexts().last(), tirvex::tr(QStringLiteral("سرورها بر اساس کمترین پینگ مرتب شدند.")));
}

TEST_F(HomeServers, ProtocolChipsAndSearch) {
    json many = json::array();
    for (int i = 0; i < 6; ++i)
        many.push_back(server("v" + std::to_string(i)));
    signInWith(payloadWith(many));
    {
        HomeController& h = make();
        // Six servers of one protocol give no protocol chips and no search.
        EXPECT_TRUE(h.picker().value(QStringLiteral("chips")).toList().isEmpty());
        EXPECT_FALSE(h.picker().value(QStringLiteral("search")).toBool());
    }
    json mixed = many;
    mixed.push_back(server("wg", "wireguard"));
    mixed[0]["title"] = "Frankfurt Fast";
    signInWith(payloadWith(mixed));
    HomeController& h = make();
    const QVariantList chips = h.picker().value(QStringLiteral("chips")).toList();
    // Adding a wireguard server gives three chips, the second of them for wireguard, and the
    // search.
    ASSERT_EQ(chips.size(), 3);
    EXPECT_EQ(chips[1].toMap().value(QStringLiteral("key")).toString(), QStringLiteral("wireguard"));
    EXPECT_TRUE(h.picker().value(QStringLiteral("search")).toBool());
    h.setProtocolFilter(QStringLiteral("wireguard"));
    EXPECT_EQ(h.pickerTiles(QString()).size(), 1);
    h.setProtocolFilter(QStringLiteral("all"));
    // The search text is trimmed and compared without regard to case against the server title.
    EXPECT_EQ(h.pickerTiles(QStringLiteral("  frankFURT ")).size(), 1);
    EXPECT_EQ(h.pickerTiles(QStringLiteral("nowhere")).size(), 0);
}

TEST_F(HomeServers, ChoosingAnotherServerWhileConnectedReconnects) {
    signInWith(payloadWith(json::array({server("a"), server("b"), server("off", "vless", false), server("o", "openvpn")})));
    HomeController& h = make();
    h.start();
    run(h._connect(h._selected()));
    EXPECT_EQ(tunnel.connects, QStringList{QStringLiteral("a")});
    EXPECT_EQ(h.vpnState().status, VpnStatus::connected);
    // Index 0 is "a", the server already connected.
    run(h._select(h._servers()[0])); // the connected one: nothing
    EXPECT_EQ(tunnel.connects.size(), 1);
    run(h._select(h._servers()[1]));
    EXPECT_EQ(tunnel.connects, (QStringList{QStringLiteral("a"), QStringLiteral("b")}));
    EXPECT_EQ(store->selectedServer(), QStringLiteral("b"));
    // Index 3 is the openvpn server.
    run(h._select(h._servers()[3])); // not supported: bar, selection unchanged
    EXPECT_EQ(h.selectedId(), QStringLiteral("b"));
    // Index 2 is the unavailable server.
    run(h._select(h._servers()[2])); // not available: the inactive modal
    EXPECT_EQ(modals.modals.size(), 1);
}

TEST_F(HomeServers, ConnectRefusals) {
    struct Case {
        const char* name;
        json payload;
        std::optional<QString> selected;
        bool allow;
        bool modal;
        QString bar;
    };
    const json two = json::array({server("a"), server("o", "openvpn")});
    const Case cases[] = {
        {"unusable service", payloadWith(two, {{"enabled", false}, {"status", "disabled"}}), QStringLiteral("a"), true,
         true, {}},
        {"no servers at all", payloadWith(json::array()), std::nullopt, true, false,
         QStringLiteral("هنوز سروری برای اشتراک شما ساخته نشده است؛ با پشتیبانی تماس بگیرید.")},
        {"servers but none chosen", payloadWith(two), std::nullopt, true, false, QStringLiteral("یک سرور انتخاب کنید.")},
        {"unsupported", payloadWith(two), QStringLiteral("o"), true, false,
         QStringLiteral("اتصال OpenVPN در نسخههای بعدی اپ اضافه میشود.")},
        {"permission refused", payloadWith(two), QStringLiteral("a"), false, false,
         QStringLiteral("برای اتصال باید اجازهی ساخت VPN را بدهید.")},
    };
    for (const Case& c : cases) {
        signInWith(c.payload);
        modals.modals.clear();
        snacks.shown.clear();
        tunnel.allow = c.allow;
        HomeController& h = make();
        // target stays empty when the case has no selected id, which stands for no chosen server.
        std::optional<VpnServer> target;
        for (const VpnServer& s : h._servers())
            if (c.selected && s.id == *c.selected)
                target = s;
        run(h._connect(target));
        EXPECT_EQ(modals.modals.size(), c.modal ? 1 : 0) << c.name;
        if (!c.bar.isEmpty()) {
            ASSERT_EQ(snacks.shown.size(), 1) << c.name;
            EXPECT_EQ(snacks.shown[0].text, tirvex::tr(c.bar)) << c.name;
        }
        // No case gets as far as the tunnel's connect, not even the refused permission, since
        // prepare() answers false first.
        EXPECT_TRUE(tunnel.connects.isEmpty()) << c.name;
        EXPECT_EQ(h.vpnState().status, VpnStatus::disconnected) << c.name;
    }
}

TEST_F(HomeServers, ConnectFailuresAndStateRules) {
    signInWith(payloadWith(json::array({server("a")})));
    HomeController& h = make();
    h.start();
    int anew = 0;
    QObject::connect(&h, &HomeController::connectedAnew, [&] { ++anew; });
    tunnel.failConfig = true;
    run(h._connect(h._selected()));
    EXPECT_EQ(h.vpnState().status, VpnStatus::disconnected);
    // The XrayConfigException text is shown as the bar as it is.
    EXPECT_EQ(snacks.shown.last().text, QStringLiteral("bad link"));
    tunnel.failConfig = false;
    // Connecting -> connected counts; error -> connected (a state read on resume) does not.
    tunnel.connectSucceeds = false;
    run(h._connect(h._selected()));
    // The fake publishes nothing, so the page stays in the connecting state it set itself.
    EXPECT_EQ(h.vpnState().status, VpnStatus::connecting);
    VpnState up;
    up.status = VpnStatus::connected;
    up.serverId = QStringLiteral("a");
    up.since = QDateTime::currentDateTimeUtc();
    tunnel.publish(up);
    EXPECT_EQ(anew, 1);
    VpnState err;
    err.status = VpnStatus::error;
    const int bars = snacks.shown.size();
    // An error state without text shows no bar.
    tunnel.publish(err); // no text: no bar
    EXPECT_EQ(snacks.shown.size(), bars);
    tunnel.publish(up);
    EXPECT_EQ(anew, 1);
    err.error = QStringLiteral("core died");
    tunnel.publish(err);
    EXPECT_EQ(snacks.shown.last().text, QStringLiteral("core died"));
    // The button: connected disconnects; disconnecting ignores; error connects again.
    tunnel.publish(up);
    run(h._toggle());
    EXPECT_EQ(tunnel.disconnects, 1);
    VpnState down;
    down.status = VpnStatus::disconnecting;
    tunnel.publish(down);
    // Not awaited: while disconnecting, toggle() does nothing, so there is nothing to wait for.
    h.toggle();
    EXPECT_EQ(tunnel.disconnects, 1);
    tunnel.connectSucceeds = true;
    // From the error state the button connects again, and this time the fake publishes connected.
    tunnel.publish(err);
    run(h._toggle());
    EXPECT_EQ(h.vpnState().status, VpnStatus::connected);
}

TEST_F(HomeServers, AStateAfterThePageHasGoneIsIgnored) {
    signInWith(payloadWith(json::array({server("a")})));
    make().start();
    home.reset();
    VpnState up;
    up.status = VpnStatus::connected;
    // The controller was destroyed before this signal was emitted.
    tunnel.publish(up); // must not touch the destroyed page
    SUCCEED();
}

} // namespace
} // namespace tirvex::test
