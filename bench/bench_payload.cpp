// Payload figures: building a Payload with 500 servers from its text, against parsing the same
// text with nlohmann alone (the cost the records add on top of parsing).
#include "bench_ratio.h"
#include "records/payload.h"

#include <benchmark/benchmark.h>

namespace {

std::string payloadText(int servers) {
    tirvex::Json p;
    p["service"] = {{"name", "Gold"},         {"status", "active"},  {"status_label", "فعال"},
                    {"enabled", true},        {"used_bytes", 123456789}, {"quota_bytes", 10737418240},
                    {"expires_label", "۲۰ روز"}, {"days_left", 20}};
    p["servers"] = tirvex::Json::array();
    for (int i = 0; i < servers; ++i)
        p["servers"].push_back({{"id", std::to_string(i)},
                                {"title", "سرور " + std::to_string(i)},
                                {"location", "آلمان"},
                                {"note", i % 3 == 0 ? "دستگاه ۲" : "پرسرعت"},
                                {"protocol", i % 5 == 0 ? "wireguard" : "vless"},
                                {"label", "ws"},
                                {"host", "10.0.0." + std::to_string(i % 250)},
                                {"port", 443},
                                {"config", "vless://0b4f2f3e-5a5c-4f55-9a4e-" + std::to_string(100000 + i) + "@10.0.0." +
                                               std::to_string(i % 250) + ":443?type=ws&security=tls#s" + std::to_string(i)},
                                {"available", i % 7 != 0}});
    p["notices"] = {{{"title", "اطلاعیه"}, {"body", "متن"}}};
    // The app member carries a nested bypass object, so that sub-record is read as well.
    p["app"] = {{"title", "Tirvex"}, {"refresh_minutes", 30}, {"bypass", {{"enabled", true}, {"rev", "3"}}}};
    p["rev"] = "r1";
    return p.dump();
}

// Built once on first use and shared by both cases, so both time the same 500-server text.
const std::string& sample() {
    static const std::string text = payloadText(500);
    return text;
}

// Times parsing plus record building; the parse is repeated each iteration so the ratio below
// compares like with like.
void BM_PayloadBuild(benchmark::State& state) {
    for (auto _ : state)
        benchmark::DoNotOptimize(tirvex::Payload::fromJson(tirvex::Json::parse(sample())));
}
BENCHMARK(BM_PayloadBuild);

void BM_PayloadParse(benchmark::State& state) {
    for (auto _ : state)
        benchmark::DoNotOptimize(tirvex::Json::parse(sample()));
}
BENCHMARK(BM_PayloadParse);

} // namespace

// Ratio of build time to parse time: 1.3 would mean the records add 30% on top of parsing the same
// text.
TIRVEX_RATIO(payload_build_vs_parse, BM_PayloadBuild, BM_PayloadParse);
