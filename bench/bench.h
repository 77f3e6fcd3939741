#pragma once

#include <functional>
#include <string_view>

// Registers a benchmark: `const TBenchmark reader("reader", [] { ... });` at file scope.
struct TBenchmark {
    TBenchmark(std::string_view name, void (*run)());
};

// Seconds that the fastest of several runs took. The fastest is the one least disturbed by other work.
double BestSeconds(int runs, const std::function<void()>& work);

// Each prints one figure beside its target. A missed target fails the run.
void ReportAtMost(std::string_view what, double value, double limit);
void ReportAtLeast(std::string_view what, double value, double limit);

// Keeps the optimiser from dropping the work that made a value.
template <typename T>
void KeepResult(const T& value) {
    asm volatile("" : : "g"(&value) : "memory");
}
