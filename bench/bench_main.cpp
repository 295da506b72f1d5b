// tirvex-bench: runs the in-process benchmarks, then prints one "ratio NAME: X" line per registered pair.
#include "bench_ratio.h"

#include <QGuiApplication>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <map>
#include <vector>

namespace tirvex::bench {

namespace {
struct Ratio {
    std::string name, numerator, denominator;
};
std::vector<Ratio>& ratios() {
    static std::vector<Ratio> all;
    return all;
}

// Keeps the real time per iteration of every case while the console reporter prints as usual.
class CapturingReporter : public benchmark::ConsoleReporter {
public:
    std::map<std::string, double> perIteration;
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& r : runs)
            if (r.run_type == Run::RT_Iteration && r.iterations > 0)
                perIteration[r.benchmark_name()] = r.GetAdjustedRealTime();
        ConsoleReporter::ReportRuns(runs);
    }
};
} // namespace

bool registerRatio(const std::string& name, const std::string& numerator, const std::string& denominator) {
    ratios().push_back({name, numerator, denominator});
    return true;
}

} // namespace tirvex::bench

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    tirvex::bench::CapturingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    for (const auto& r : tirvex::bench::ratios()) {
        const auto n = reporter.perIteration.find(r.numerator);
        const auto d = reporter.perIteration.find(r.denominator);
        if (n == reporter.perIteration.end() || d == reporter.perIteration.end() || d->second <= 0)
            continue;
        std::printf("ratio %s: %.2f\n", r.name.c_str(), n->second / d->second);
    }
    return 0;
}
