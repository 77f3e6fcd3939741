#include <windows.h>

#include "program_run.h"
#include "support/scratch_folder.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

constexpr UINT ResponseMessage = 2012;

// A window that only takes messages, as the desktop's main window takes the answer of an elevated copy.
class TResponseWindow {
public:
    TResponseWindow() {
        window_ = CreateWindowExW(0, L"STATIC", L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
    }
    ~TResponseWindow() { DestroyWindow(window_); }
    TResponseWindow(const TResponseWindow&) = delete;
    TResponseWindow& operator=(const TResponseWindow&) = delete;

    std::wstring Handle() const { return std::to_wstring(reinterpret_cast<std::uintptr_t>(window_)); }

    // The first answer that arrives within the time limit.
    std::optional<MSG> Answer(DWORD timeLimitMs) const {
        const ULONGLONG deadline = GetTickCount64() + timeLimitMs;
        do {
            MSG message{};
            while (PeekMessageW(&message, window_, 0, 0, PM_REMOVE)) {
                if (message.message == ResponseMessage) {
                    return message;
                }
                DispatchMessageW(&message);
            }
            MsgWaitForMultipleObjects(0, nullptr, FALSE, 50, QS_POSTMESSAGE);
        } while (GetTickCount64() < deadline);
        return std::nullopt;
    }

private:
    HWND window_ = nullptr;
};

// The switch that asks for an answer to the window, with the id that the answer carries.
std::wstring AnswerTo(const TResponseWindow& window, int id) {
    return L"-resp " + window.Handle() + L" " + std::to_wstring(ResponseMessage) + L" " + std::to_wstring(id);
}

TEST(Response, EachCommandAnswersWithItsIdOrItsCode) {
    const TScratchFolder scratch;
    struct TCase {
        const char* Name;
        std::wstring Before;
        int Id;
        std::wstring After;
        DWORD ExitCode;
        WPARAM Answer;
        std::optional<LPARAM> Error;
    };
    const TCase cases[] = {
        {"an export answers with its id",
         L"-e " + Quoted(SamplePath(L"panel.ldt")) + L" " + Quoted(scratch.Path(L"ответ.ies")) + L" ", 4711, L"", 0,
         4711, 0},
        // The association command answers with its result code in place of the id, so the refused set is 15.
        {"an association answers with its code", L"-reg 7 ", 1, L"", 1, 15, std::nullopt},
        {"a bad line still answers", L"", 9, L" -dim 0", 1, 9, std::nullopt},
    };
    for (const TCase& test : cases) {
        SCOPED_TRACE(test.Name);
        const TResponseWindow window;
        const TProgramRun run = RunCandorix(test.Before + AnswerTo(window, test.Id) + test.After);
        ASSERT_TRUE(run.Finished);
        EXPECT_EQ(run.ExitCode, test.ExitCode);
        const std::optional<MSG> answer = window.Answer(10000);
        ASSERT_TRUE(answer.has_value());
        EXPECT_EQ(answer->wParam, test.Answer);
        if (test.Error) {
            EXPECT_EQ(answer->lParam, *test.Error);
        }
    }
}

// The elevated copy of the desktop learns the installation's result code and system error from its answer.
TEST(Response, HelperInstallationAnswersWithItsCodes) {
    const TScratchFolder scratch;
    const TResponseWindow window;
    const std::wstring max = scratch.MakeFolder(L"max");
    scratch.Write(L"max\\3dsmax.exe", "MZ");
    const std::wstring respond = L" " + AnswerTo(window, 1);
    TProgramRun run = RunCandorix(L"-3ds " + Quoted(max) + respond);
    ASSERT_TRUE(run.Finished);
    EXPECT_EQ(run.ExitCode, 0u) << run.Output;
    std::optional<MSG> answer = window.Answer(10000);
    ASSERT_TRUE(answer.has_value());
    EXPECT_EQ(answer->wParam, 0u);
    EXPECT_EQ(answer->lParam, 0);

    const std::wstring settings = max + L"\\plugcfg\\CandorixMAX.ini";
    ASSERT_TRUE(SetFileAttributesW(settings.c_str(), FILE_ATTRIBUTE_READONLY));
    run = RunCandorix(L"-3ds " + Quoted(max) + respond);
    SetFileAttributesW(settings.c_str(), FILE_ATTRIBUTE_NORMAL);
    ASSERT_TRUE(run.Finished);
    EXPECT_EQ(run.ExitCode, 1u);
    EXPECT_NE(run.Text().find(L"\r\n!Failed! Destination file error: "), std::wstring::npos) << run.Output;
    answer = window.Answer(10000);
    ASSERT_TRUE(answer.has_value());
    EXPECT_EQ(answer->wParam, 11u);
    EXPECT_EQ(answer->lParam, ERROR_ACCESS_DENIED);
}

} // namespace
