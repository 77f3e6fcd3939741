/*
 * Measures how long a second start of the program takes until the first instance's window shows
 * the file it was given, against a process that merely enumerates the same folder. Everything is
 * observed from outside: processes are started by command line and window captions are polled. The
 * first instance must be up before the rounds begin, and it is sent back to a one-file folder
 * after each.
 */
#include <windows.h>

#include "bench.h"
#include "started_process.h"
#include "window_bench_setup.h"

#include "support/scratch_folder.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>

namespace {

using TClock = std::chrono::steady_clock;

// The fourth and fifth numbers after TILT announce three vertical angles and one horizontal, so
// the last three lines must hold 3, 1 and 3 numbers.
constexpr char IesText[] = "IESNA:LM-63-2002\r\n[TEST]T1\r\nTILT=NONE\r\n1 -1 1 3 1 1 2 0.1 0.1 0\r\n1 1 10\r\n"
                           "0 45 90\r\n0\r\n100 80 10\r\n";
constexpr int FolderFiles = 10000;
constexpr DWORD Patience = 120000;

// The whole of a process, start to end.
double ProcessSeconds(const std::wstring& commandLine) {
    const TClock::time_point start = TClock::now();
    const TStartedProcess process(commandLine);
    // A failed start or a timeout gives 0, which wins the caller's std::min; its test for floor >
    // 0 then reports 99 instead of dividing by zero.
    if (!process.Started() || !process.Ended(Patience)) {
        return 0;
    }
    return std::chrono::duration<double>(TClock::now() - start).count();
}

// The first visible window of the process whose caption ends with the text.
HWND WindowShowing(DWORD process, const std::wstring& ending) {
    struct TSearch {
        DWORD Process;
        const std::wstring* Ending;
        HWND Found = nullptr;
    } search{process, &ending};
    // Only a lambda without captures converts to the callback pointer, so the search travels
    // through the LPARAM.
    EnumWindows(
        [](HWND window, LPARAM data) {
            auto& wanted = *reinterpret_cast<TSearch*>(data);
            DWORD owner = 0;
            GetWindowThreadProcessId(window, &owner);
            wchar_t text[1024] = {};
            // GetWindowTextW cuts a caption after 1023 characters, and a longer one would lose the
            // ending that is compared here.
            if (owner == wanted.Process && IsWindowVisible(window) && GetWindowTextW(window, text, 1024) > 0 &&
                std::wstring_view(text).ends_with(*wanted.Ending)) {
                wanted.Found = window;
                return FALSE;
            }
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.Found;
}

// Waits until the first instance's caption shows the file; false when it never does.
bool AwaitCaption(const TStartedProcess& first, const std::wstring& file) {
    const TClock::time_point limit = TClock::now() + std::chrono::milliseconds(Patience);
    while (WindowShowing(first.Id(), file) == nullptr) {
        // A first instance that has exited can never show the caption, so the wait ends early
        // instead of using up its 120 seconds.
        if (TClock::now() > limit || first.Ended(0)) {
            return false;
        }
        Sleep(1);
    }
    return true;
}

const TBenchmark listing("second start", [] {
    const TScratchFolder scratch;
    // A copy of the program, so that its settings file stays in the scratch folder.
    const std::wstring program = scratch.MakeFolder(L"program") + L"\\Candorix.exe";
    CopyFileW(BuiltProgram(L"Candorix.exe").c_str(), program.c_str(), FALSE);
    const std::wstring folder = LampFolder(scratch, L"lamps", FolderFiles, IesText);
    const std::wstring small = LampFolder(scratch, L"small", 1, IesText);
    const std::wstring home = small + L"\\lamp 0.ies";
    const auto start = [&](const std::wstring& file) { return L"\"" + program + L"\" \"" + file + L"\""; };

    double floor = 1e9;
    for (int run = 0; run < 3; ++run) {
        floor = std::min(floor, ProcessSeconds(L"\"" + BuiltProgram(L"bench/listing_floor/listing_floor.exe") +
                                               L"\" \"" + folder + L"\""));
    }

    const TStartedProcess first(start(home));
    if (!AwaitCaption(first, home)) {
        std::printf("  the first start showed no window\n");
        ReportAtMost("second start's listing / bare enumeration of the folder", 99, 10);
        return;
    }
    // Each round lists the large folder anew: the first instance goes back to the small one between rounds.
    double listed = 1e9;
    for (int run = 0; run < 3; ++run) {
        // The rounds ask for lamp 17, 1017 and 2017, so an awaited caption cannot be left over
        // from an earlier round. The numbers must stay below FolderFiles.
        const std::wstring file = folder + L"\\lamp " + std::to_wstring(1000 * run + 17) + L".ies";
        const TClock::time_point begin = TClock::now();
        {
            const TStartedProcess second(start(file));
            // If this fails in the first round, listed stays at 1e9 and the target is reported as
            // missed.
            if (!AwaitCaption(first, file)) {
                std::printf("  the file of the second start never showed\n");
                break;
            }
        }
        listed = std::min(listed, std::chrono::duration<double>(TClock::now() - begin).count());
        const TStartedProcess back(start(home));
        // Waiting here keeps the way back out of the next round's time.
        AwaitCaption(first, home);
        back.Ended(Patience);
    }
    if (const HWND window = WindowShowing(first.Id(), home)) {
        PostMessageW(window, WM_CLOSE, 0, 0);
    }
    // The process should be gone before the scratch folder that holds its program file is
    // destroyed; scratch is declared first and so destroyed last.
    first.Ended(Patience);
    std::printf("  %d files: bare enumeration %.3f s, second start until the title shows the file %.3f s\n",
                FolderFiles, floor, listed);
    ReportAtMost("second start's listing / bare enumeration of the folder", floor > 0 ? listed / floor : 99, 10);
});

} // namespace
