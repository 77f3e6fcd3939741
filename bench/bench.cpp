/*
 * Collects named benchmarks while static objects are constructed, then has main run those whose
 * name contains the first argument, or all of them without one. Benchmarks pass their figures to
 * the report functions, which print a line and clear a shared flag on a miss; main turns that flag
 * into the exit code.
 */
#include "bench.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <limits>
#include <map>
#include <string>

namespace {

// A function-local static is built on first use, so a benchmark registered from another source
// file never meets a map that is not constructed yet.
std::map<std::string, void (*)()>& Benchmarks() {
    static std::map<std::string, void (*)()> benchmarks;
    return benchmarks;
}

bool allMet = true;

void Report(std::string_view what, double value, const char* relation, double limit, bool met) {
    std::printf("  %-76s %8.2f  %s %-5g %s\n", std::string(what).c_str(), value, relation, limit, met ? "" : "MISSED");
    std::fflush(stdout);
    allMet = allMet && met;
}

} // namespace

TBenchmark::TBenchmark(std::string_view name, void (*run)()) {
    // emplace keeps the first entry if a name comes twice, so names must differ.
    Benchmarks().emplace(name, run);
}

double BestSeconds(int runs, const std::function<void()>& work) {
    using TClock = std::chrono::steady_clock;
    double best = std::numeric_limits<double>::max();
    for (int run = 0; run < runs; ++run) {
        const TClock::time_point start = TClock::now();
        work();
        best = std::min(best, std::chrono::duration<double>(TClock::now() - start).count());
    }
    return best;
}

void ReportAtMost(std::string_view what, double value, double limit) {
    // A NaN fails this comparison and so counts as missed.
    Report(what, value, "<=", limit, value <= limit);
}

void ReportAtLeast(std::string_view what, double value, double limit) {
    Report(what, value, ">=", limit, value >= limit);
}

int main(int argc, char** argv) {
    const std::string filter = argc > 1 ? argv[1] : "";
    for (const auto& [name, run] : Benchmarks()) {
        if (name.find(filter) != std::string::npos) {
            std::printf("%s\n", name.c_str());
            run();
        }
    }
    return allMet ? 0 : 1;
}
