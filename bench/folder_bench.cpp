#include <windows.h>

#include "bench.h"

#include "started_process.h"
#include "support/scratch_folder.h"
#include "window_bench_setup.h"

#include <psapi.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>

namespace {

struct TFolderRun {
    double Seconds = 0;
    double PeakBytes = 0;
};

// The real program over a folder, its output thrown away, with the peak of its committed memory as the system
// counted it.
TFolderRun RunFolder(const std::wstring& in, const std::wstring& out) {
    const std::wstring program = BuiltProgram(L"Candorix.exe");
    const auto start = std::chrono::steady_clock::now();
    const TStartedProcess process(L"\"" + program + L"\" -f \"" + in + L"\" \"" + out + L"\" png -dim 100");
    if (!process.Started()) {
        return {};
    }
    // Wine forgets the counters of a process that has ended, so they are read while it runs; the peak only grows.
    TFolderRun run;
    do {
        PROCESS_MEMORY_COUNTERS counters{};
        counters.cb = sizeof(counters);
        if (GetProcessMemoryInfo(process.Handle(), &counters, sizeof(counters))) {
            run.PeakBytes = std::max(run.PeakBytes, static_cast<double>(counters.PeakPagefileUsage));
        }
    } while (!process.Ended(20));
    run.Seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    return run;
}

// Copies of one sample, so that every file costs the same.
std::wstring CopiesFolder(const TScratchFolder& scratch, int count) {
    return LampFolder(scratch, L"in" + std::to_wstring(count), count, FileBytes(SamplePath(L"street_light.ies")));
}

const TBenchmark folderRun("folder run", [] {
    const TScratchFolder scratch;
    const std::wstring small = CopiesFolder(scratch, 200);
    const std::wstring large = CopiesFolder(scratch, 2000);
    // The fastest of a few small runs, the one least disturbed by other work; the large one is long enough alone.
    TFolderRun few{1e9, 0};
    for (int run = 0; run < 3; ++run) {
        const TFolderRun next = RunFolder(small, scratch.MakeFolder(L"out200-" + std::to_wstring(run)));
        few.Seconds = std::min(few.Seconds, next.Seconds);
        few.PeakBytes = std::max(few.PeakBytes, next.PeakBytes);
    }
    const TFolderRun many = RunFolder(large, scratch.MakeFolder(L"out2000"));
    std::printf("  200 files %.2f s, %.1f MB; 2000 files %.2f s, %.1f MB\n", few.Seconds, few.PeakBytes / 1e6,
                many.Seconds, many.PeakBytes / 1e6);
    ReportAtMost("folder run time, 2000 files / (10 x 200 files)", many.Seconds / (10 * few.Seconds), 1.3);
    ReportAtMost("folder run peak memory, 2000 files / 200 files",
                 few.PeakBytes > 0 ? many.PeakBytes / few.PeakBytes : 99, 1.3);
});

} // namespace
