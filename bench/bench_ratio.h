// Ratio benchmarks: register two Google Benchmark cases and a name; tirvex-bench prints
// "ratio NAME: X" with X = time(numerator) / time(denominator), both measured in the same run.
#pragma once

#include <string>

namespace tirvex::bench {

bool registerRatio(const std::string& name, const std::string& numerator, const std::string& denominator);

} // namespace tirvex::bench

// Use at namespace scope after BENCHMARK(a) and BENCHMARK(b):
//   TIRVEX_RATIO(payload_build_vs_parse, BM_PayloadBuild, BM_PayloadParse);
#define TIRVEX_RATIO(name, num, den)                                                                  \
    static const bool tirvex_ratio_##name = ::tirvex::bench::registerRatio(#name, #num, #den)
