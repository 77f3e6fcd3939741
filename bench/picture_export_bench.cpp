/*
 * Exports the same 500 files as PNG by two roads within this process, the main window's list and
 * the command-line batch code, and compares their times. The list road runs without a user:
 * callbacks stand in for the folder dialog and the message box, and DrawProc is wrapped so that a
 * write can probe the progress window or press Cancel. Window, selection and request are set up
 * once and serve every export from the list.
 */
#include <windows.h>

#include <psapi.h>

#include "bench.h"
#include "window_bench_setup.h"

#include "batch/command_line.h"
#include "batch/export_workers.h"
#include "shell/item_id_lists.h"
#include "support/scratch_folder.h"
#include "toolkit/button.h"
#include "toolkit/form.h"
#include "toolkit/list_view.h"
#include "toolkit/threads.h"
#include "ui/main/list_passes.h"
#include "ui/main/main_window.h"
#include "ui/main/picture_export.h"
#include "ui/progress_window.h"
#include "ui/save_picture_window.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <functional>
#include <limits>
#include <string>

namespace {

constexpr int FileCount = 500;
constexpr char IesText[] = "IESNA:LM-63-2002\r\n[TEST]T1\r\nTILT=NONE\r\n1 1000 1 5 1 1 2 0.1 0.1 0\r\n1 1 10\r\n"
                           "0 22.5 45 67.5 90\r\n0\r\n100 95 80 40 10\r\n";

std::size_t Memory() {
    PROCESS_MEMORY_COUNTERS counters{};
    GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof counters);
    return counters.PagefileUsage;
}

// The same pictures as the command line writes them: -folder over the files, PNG.
void BatchRoad(const std::wstring& source, const std::wstring& destination) {
    // Both folders must end with a backslash, because the masks are appended directly.
    const std::wstring commandLine =
        L"candorix -folder \"" + source + L"*.ies\" \"" + destination + L"*.png\" png -noconsole";
    const std::vector<std::wstring> arguments = SplitCommandLine(commandLine.c_str());
    Tbatchfile job;
    ParseCommandLine(job, commandLine, arguments);
    TResultPair result;
    if (CheckExportFolder(job, result)) {
        ExecuteExportFolder(job, result);
    }
    // Runs even when the check refuses the job.
    FinishExport(job);
}

const TBenchmark pictureExport("picture export", [] {
    const TBenchApartment apartment;
    const TScratchFolder scratch;
    const std::wstring source = LampFolder(scratch, L"lamps", FileCount, IesText) + L"\\";
    const std::wstring batchOut = scratch.MakeFolder(L"batch") + L"\\";
    const std::wstring listOut = scratch.MakeFolder(L"list") + L"\\";

    const TFormPtr<TMainWindow> window = ShownMainWindow();
    const TItemIdList pidl = PidlFromPath(source);
    window->State().List.Clear();
    window->Passes().FillFileList(pidl.Get());
    TListView& view = window->FolderListView();
    view.Tag = window->State().List.FileRowStart();
    // Selection starts at the row that FileRowStart gives, so the rows before it stay out of the
    // export.
    for (int index = view.Tag; index < window->State().List.Count(); ++index) {
        view.SetSelected(index, true);
    }

    TPictureExport exporter(window->Parts());
    exporter.RunFolderDialog = [&](TBrowseForFolderStruct& request, std::wstring& path) {
        // The cast is unchecked: the exporter must pass a TFilterStruct as UserData.
        static_cast<TFilterStruct*>(request.UserData)->FilterIndex = 2;
        path = listOut;
        return true;
    };
    // A real message box would wait for a click and hold up the run.
    exporter.ShowMessage = [](HWND, const std::wstring&, const std::wstring&) {};
    const TFormPtr<TWinSaveBitmap> save = CreateForm<TWinSaveBitmap>(window->Parts(), exporter, L"");
    TSaveDialogParams request = save->SaveRequest();
    // Every round writes the same names into the same folder, so from the second export on there
    // would be files to ask about.
    request.AskOverwrite = false;

    // The progress window answers: messages posted to it come back while the worker runs.
    double slowestAnswer = 0;
    std::atomic<bool> probing = false;
    // PNG pictures are drawn ahead, so the writes are watched where they happen: in the writers that DrawProc makes.
    const auto draw = request.DrawProc;
    // Wraps in two layers: the drawing passes straight through, and only the writer it returns
    // calls watch, just before the write. The writer holds watch and write by value, as it can run
    // after the wrapper has returned.
    const auto watched = [&](std::function<void()> watch) {
        return [&draw, watch](int index, int size, const tIES& ies, bool option) -> TPictureWrite {
            TPictureWrite write = draw(index, size, ies, option);
            return [watch, write](const std::wstring& name, TResultPair& result) {
                watch();
                write(name, result);
            };
        };
    };
    int saved = 0;
    request.DrawProc = watched([&] {
        // Every 50th write sends a probe, ten for an export of 500 files. The flag skips a probe
        // that falls due while another is still waiting.
        if (++saved % 50 == 0 && !probing) {
            probing = true;
            const auto start = std::chrono::steady_clock::now();
            DWORD_PTR answer = 0;
            // WM_NULL asks for nothing, so the time until it returns is only how long the window's
            // thread took to get to its messages. A window that hangs costs 5 seconds here, far
            // over the 0.25 allowed.
            SendMessageTimeoutW(exporter.ProgressWindow().Handle(), WM_NULL, 0, 0, SMTO_NORMAL, 5000, &answer);
            slowestAnswer = std::max(slowestAnswer,
                                     std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
            probing = false;
        }
    });

    // After a first export from the list, the two roads take turns, so that a change in the machine's load weighs
    // on both alike; the best of each counts.
    TResultPair result;
    exporter.ExportSelected(request, result);
    // Read after the first export, so that what is allocated once does not count as growth.
    const std::size_t memory = Memory();
    double batch = std::numeric_limits<double>::max();
    double list = std::numeric_limits<double>::max();
    for (int round = 0; round < 5; ++round) {
        batch = std::min(batch, BestSeconds(1, [&] { BatchRoad(source, batchOut); }));
        list = std::min(list, BestSeconds(1, [&] { exporter.ExportSelected(request, result); }));
    }
    // The sizes are unsigned, so a fall below the baseline is taken as 0 instead of wrapping to a
    // huge number.
    const std::size_t grown = Memory() > memory ? Memory() - memory : 0;
    std::printf("  %d files: command line %.3f s, from the list %.3f s; slowest answer %.4f s; memory +%zu KB\n",
                FileCount, batch, list, slowestAnswer, grown / 1024);
    ReportAtMost("export of 500 files from the list / the command line", list / batch, 1.5);
    // With the limit above, this holds the list's time between 1 and 1.5 times the batch's: for a
    // batch of 2 s, the list may take 2 to 3 s.
    ReportAtMost("export of 500 files by the command line / from the list", batch / list, 1);
    ReportAtMost("progress window's slowest answer, s", slowestAnswer, 0.25);
    ReportAtMost("memory grown over the further exports, MB", static_cast<double>(grown) / (1 << 20), 4);

    // Cancel during a file: the run stops once that file is done.
    int written = 0;
    request.DrawProc = watched([&] {
        // Equality makes the click happen once, even if more writes follow.
        if (++written == 10) {
            Synchronize([&] { exporter.ProgressWindow().ButtonCancel().Click(); });
        }
    });
    exporter.ExportSelected(request, result);
    // The tenth file is counted before it is written, so a stop right after it gives 10 - 10 = 0;
    // one further file is tolerated.
    ReportAtMost("files written after Cancel", written - 10, 1);
    window->State().List.Clear();
});

} // namespace
