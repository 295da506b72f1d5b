// Home page figures: one redraw of the page while connected (what the one-second tick costs: the
// usage figure, the view maps and the selected server card) against building the payload it
// shows from its text (what a refresh costs), for an account with 60 servers.
#include "bench_ratio.h"
#include "records/payload.h"
#include "screens/home/home_controller.h"
#include "store/store.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

// Builds the sample text: 60 servers where every fifth (i = 0, 5, ...) is wireguard and every
// seventh (i = 0, 7, ...) is unavailable, so both branches of each field appear.
std::string homePayload() {
    tirvex::Json p;
    p["service"] = {{"name", "Gold"}, {"status", "active"}, {"status_label", "فعال"}, {"enabled", true},
                    {"used_bytes", 123456789}, {"quota_bytes", 10737418240}, {"expires_label", "۲۰ روز"},
                    {"days_left", 20}};
    p["servers"] = tirvex::Json::array();
    for (int i = 0; i < 60; ++i)
        p["servers"].push_back({{"id", std::to_string(i)}, {"title", "سرور " + std::to_string(i)},
                                {"location", "DE"}, {"protocol", i % 5 == 0 ? "wireguard" : "vless"},
                                {"label", "ws"}, {"host", "10.0.0.1"}, {"port", 443},
                                {"config", "vless://id@10.0.0.1:443?type=ws#s"}, {"available", i % 7 != 0}});
    p["notices"] = {{{"title", "اطلاعیه"}, {"body", "متن"}}};
    p["app"] = {{"title", "Tirvex"}, {"shop", true}, {"reserved_plan", "طلایی"}};
    p["rev"] = "r1";
    return p.dump();
}

// Function-local static, so the text is built on first use and both cases below read the very same
// string.
const std::string& sample() {
    static const std::string text = homePayload();
    return text;
}

void BM_HomeRedraw(benchmark::State& state) {
    // Everything before the loop is setup and is not timed: a fresh store in a temporary folder, a
    // sign-in saved from the sample, and a controller reading that store.
    QTemporaryDir dir;
    auto store = tirvex::Store::open(dir.filePath(QStringLiteral("p.json")));
    store->saveLogin(QStringLiteral("c"), tirvex::Json::parse(sample()));
    tirvex::HomeDeps deps;
    deps.store = store.get();
    tirvex::HomeController home(deps);
    home._ensureSelection();
    tirvex::VpnState up;
    up.status = tirvex::VpnStatus::connected;
    // Id "1" is the second server of the sample, so the connected state names a server that exists
    // in the list.
    up.serverId = QStringLiteral("1");
    up.since = QDateTime::currentDateTimeUtc();
    home._onVpnState(up);
    qint64 bytes = 0;
    for (auto _ : state) {
        // Braced initialisers run left to right, so the second figure reads the updated total: the
        // first pass gives {4096, 1024}, the next {8192, 2048}, and the usage figure changes on
        // every iteration.
        home.setTrafficRead(tirvex::Traffic{bytes += 4096, bytes / 4});
        benchmark::DoNotOptimize(home.view());
        benchmark::DoNotOptimize(home.serverCard());
    }
}
BENCHMARK(BM_HomeRedraw);

void BM_HomePayloadBuild(benchmark::State& state) {
    for (auto _ : state)
        benchmark::DoNotOptimize(tirvex::Payload::fromJson(tirvex::Json::parse(sample())));
}
BENCHMARK(BM_HomePayloadBuild);

} // namespace

TIRVEX_RATIO(home_redraw_vs_payload_build, BM_HomeRedraw, BM_HomePayloadBuild);
