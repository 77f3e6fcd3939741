/*
 * Copies the program and its sample files into a scratch folder before each test, then runs that
 * copy while polling a script, and closes the main window once the last step is done.
 */
#include "desktop_fixture.h"

void Desktop::SetUp() {
    program_ = scratch_.MakeFolder(L"program") + L"\\Candorix.exe";
    ASSERT_TRUE(CopyFileW(CandorixPath().c_str(), program_.c_str(), FALSE));
    lamps_ = scratch_.MakeFolder(L"Lampen ЖЁ") + L"\\";
    for (const wchar_t* name : {L"street_light.ies", L"downlight.ies", L"panel.ldt"}) {
        scratch_.Write(std::wstring(L"Lampen ЖЁ\\") + name, FileBytes(SamplePath(name)));
    }
    more_ = scratch_.MakeFolder(L"Lampen ЖЁ\\more") + L"\\";
    scratch_.Write(L"Lampen ЖЁ\\more\\flood_type_b.ies", FileBytes(SamplePath(L"flood_type_b.ies")));
}

TProgramRun Desktop::Run(const std::wstring& arguments, TScript& script) {
    bool closed = false;
    const TProgramRun run = RunCandorix(
        arguments, 120000, {},
        [&] {
            script.Poll();
            // Done stays true on later polls, so the flag limits WM_CLOSE to one post; without a
            // main window it stays unset and the next poll tries again.
            if (script.Done() && !closed) {
                if (const HWND window = FindMainWindow()) {
                    PostMessageW(window, WM_CLOSE, 0, 0);
                    closed = true;
                }
            }
        },
        program_);
    EXPECT_TRUE(script.Done()) << "still waiting for: " << script.Waiting();
    return run;
}

bool Desktop::CaptionIs(const std::wstring& text) {
    const HWND window = FindMainWindow();
    return window != nullptr && WindowText(window) == Title + text;
}

void Desktop::ExpectCleanEnd(const TProgramRun& run) const {
    // A failed ASSERT leaves only this helper, so the calling test still goes on to its own
    // checks.
    ASSERT_TRUE(run.Finished);
    EXPECT_EQ(run.ExitCode, 0u);
    EXPECT_FALSE(run.LeakReported);
    EXPECT_EQ(run.Output, "");
}
