#include <windows.h>

#include "bench.h"
#include "started_process.h"

#include "support/scratch_folder.h"
#include "window_bench_setup.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <limits>
#include <string>
#include <utility>

namespace {

constexpr int FileCount = 100;

// Seconds from the start of a process to its end, its output thrown away: what a user who starts it waits for.
double ProcessSeconds(std::wstring commandLine) {
    const auto start = std::chrono::steady_clock::now();
    const TStartedProcess process(std::move(commandLine));
    if (!process.Started()) {
        return std::numeric_limits<double>::quiet_NaN();
    }
    process.Ended(INFINITE);
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// The fastest of a few runs, the one least disturbed by other work.
double FastestRun(const std::function<std::wstring(int)>& commandLine) {
    double best = std::numeric_limits<double>::max();
    for (int run = 0; run < 3; ++run) {
        best = std::min(best, ProcessSeconds(commandLine(run)));
    }
    return best;
}

// Copies of one sample, so that every file costs the same.
std::wstring CopiesFolder(const TScratchFolder& scratch, int count) {
    return LampFolder(scratch, L"in" + std::to_wstring(count), count, FileBytes(SamplePath(L"direct_indirect.ies")));
}

// Each picture of a batch as the user meets it: whole runs of the program timed from outside, the run of one file
// taken from the run of many, against the floor program's pictures timed the same way.
const TBenchmark batchDiagram("batch diagram", [] {
    const TScratchFolder scratch;
    const std::wstring program = BuiltProgram(L"Candorix.exe");
    const std::wstring floor = BuiltProgram(L"bench/picture_floor.exe");
    const auto batch = [&](int count) {
        const std::wstring in = CopiesFolder(scratch, count);
        return FastestRun([&](int run) {
            const std::wstring out = scratch.MakeFolder(L"out" + std::to_wstring(count) + L"-" + std::to_wstring(run));
            return L"\"" + program + L"\" -f \"" + in + L"\" \"" + out + L"\" png";
        });
    };
    const auto floorRun = [&](int count) {
        return FastestRun([&](int) { return L"\"" + floor + L"\" " + std::to_wstring(count); });
    };
    const double perFile = (batch(FileCount) - batch(1)) / (FileCount - 1);
    const double perFloor = (floorRun(FileCount) - floorRun(1)) / (FileCount - 1);
    std::printf("  a file of the batch %.1f ms, a picture of the floor %.1f ms\n", perFile * 1e3, perFloor * 1e3);
    ReportAtMost("a 300-pixel PNG diagram of a batch, whole runs / the floor program's", perFile / perFloor, 2);
});

} // namespace
