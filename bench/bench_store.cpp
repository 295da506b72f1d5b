// Preference store figures: reading the cached payload against parsing the same text directly.
#include "bench_ratio.h"
#include "store/store.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

// Returns the document rather than text, because the store saves JSON while the parse case dumps
// it itself; entries carry only id, name and config.
nlohmann::ordered_json samplePayload(int servers) {
    nlohmann::ordered_json p;
    p["service"] = {{"status", "active"}, {"used_bytes", 123456789}, {"days_left", 20}};
    p["servers"] = nlohmann::ordered_json::array();
    for (int i = 0; i < servers; ++i)
        p["servers"].push_back({{"id", std::to_string(i)},
                                {"name", "Server " + std::to_string(i)},
                                {"config", "vless://uuid@10.0.0." + std::to_string(i % 250) + ":443?type=ws#s"}});
    return p;
}

void BM_StorePayloadRead(benchmark::State& state) {
    QTemporaryDir dir;
    auto store = tirvex::Store::open(dir.filePath(QStringLiteral("p.json")));
    // Saved once before the loop; only the read-back through payloadJson is timed.
    store->savePayload(samplePayload(500));
    for (auto _ : state)
        benchmark::DoNotOptimize(store->payloadJson());
}
BENCHMARK(BM_StorePayloadRead);

void BM_JsonParsePayload(benchmark::State& state) {
    // Dumped once outside the loop, so each iteration times parsing alone, of the same 500-server
    // payload the store holds.
    const std::string text = samplePayload(500).dump();
    for (auto _ : state)
        benchmark::DoNotOptimize(nlohmann::ordered_json::parse(text));
}
BENCHMARK(BM_JsonParsePayload);

} // namespace

TIRVEX_RATIO(store_payload_read_vs_parse, BM_StorePayloadRead, BM_JsonParsePayload);
