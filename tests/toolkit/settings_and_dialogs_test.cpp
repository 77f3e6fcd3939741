/*
 * Checks three services against the real system: settings kept in an ini file on disk, timers, and
 * the message dialog. The ini test works in a scratch folder and looks at the file's bytes as well
 * as at what is read back. The timer and dialog tests depend on messages being served, by the
 * pumping helpers in the one case and by the dialog's own modal loop in the other.
 */
#include "support/scratch_folder.h"
#include "toolkit/button.h"
#include "toolkit/dialogs.h"
#include "toolkit/ini_file.h"
#include "toolkit/timer.h"
#include "window_fixture.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

using TSettingsAndDialogsTest = TWindowTest;

TEST(IniFile, ReadsWritesAndRefusesWhatIsNoNumber) {
    const TScratchFolder folder;
    const std::wstring path = folder.Write(L"ies.ini", "[Viewer]\r\nWidth=1000\r\nLeft=abc\r\n[Empty]\r\n");
    TIniFile ini(path);
    EXPECT_EQ(ini.ReadInteger(L"Viewer", L"Width", 5), 1000);
    // "abc" is no number, so the caller's default comes back; TextToInteger, given the same text,
    // throws instead.
    EXPECT_EQ(ini.ReadInteger(L"Viewer", L"Left", 7), 7);
    EXPECT_EQ(ini.ReadString(L"Viewer", L"Missing", L"fallback"), L"fallback");
    EXPECT_THROW(TextToInteger(ini.ReadString(L"Viewer", L"Left", L"")), std::invalid_argument);
    EXPECT_EQ(TextToInteger(L" -12 "), -12);

    ini.WriteInteger(L"Viewer", L"Height", 768);
    ini.WriteBool(L"Other", L"Save", true);
    ini.WriteString(L"Other", L"Name", L"caf\u00e9");
    // Longer than ReadString returns: it gives back 2047 characters, ReadLongString all 3000.
    ini.WriteString(L"Other", L"Long", std::wstring(3000, L'x'));
    EXPECT_NE(FileBytes(path).find("Height=768"), std::string::npos);
    // Keys come in the order of the file, so the newly written Height follows the two that were
    // there.
    EXPECT_EQ(ini.ReadSection(L"Viewer"), (std::vector<std::wstring>{L"Width", L"Left", L"Height"}));
    EXPECT_TRUE(ini.ReadBool(L"Other", L"Save", false));
    EXPECT_EQ(ini.ReadString(L"Other", L"Name", L""), L"caf\u00e9");
    EXPECT_EQ(ini.ReadString(L"Other", L"Long", L"").size(), 2047u);
    EXPECT_EQ(ini.ReadLongString(L"Other", L"Long", L""), std::wstring(3000, L'x'));
    EXPECT_EQ(ini.ReadLongString(L"Other", L"Missing", L"fallback"), L"fallback");
    EXPECT_TRUE(ini.ValueExists(L"Other", L"Name"));
    ini.DeleteKey(L"Other", L"Name");
    EXPECT_FALSE(ini.ValueExists(L"Other", L"Name"));
    ini.EraseSection(L"Viewer");
    EXPECT_FALSE(ini.SectionExists(L"Viewer"));

    // The folders on this path do not exist, so the write has to fail, and the failure must reach
    // the caller.
    TIniFile nowhere(folder.Path(L"missing\\folder\\x.ini"));
    EXPECT_THROW(nowhere.WriteString(L"A", L"B", L"C"), std::runtime_error);
}

TEST_F(TSettingsAndDialogsTest, TimersTickUntilDisabled) {
    TTimer timer;
    timer.SetInterval(30);
    int ticks = 0;
    timer.OnTimer = [&](TTimer& sender) {
        // Switches the timer off from inside its own handler. The pumping after the third tick
        // leaves time for a further one to show itself.
        if (++ticks == 3) {
            sender.SetEnabled(false);
        }
    };
    timer.SetEnabled(true);
    EXPECT_TRUE(PumpUntil([&] { return ticks == 3; }));
    PumpPending();
    PumpPending();
    EXPECT_EQ(ticks, 3);
}

TEST_F(TSettingsAndDialogsTest, MessageDialogOffersTheButtonsAskedForAndAnswersWithTheOneChosen) {
    ShowForm();
    struct TRun {
        unsigned Buttons;
        WORD Key;
        const wchar_t* Clicked;
        TModalResult Expected;
    };
    // Escape answers Cancel where that button is offered and No where it is not; Enter takes Yes.
    const TRun runs[] = {
        {MessageButtons::Yes | MessageButtons::No | MessageButtons::Cancel | MessageButtons::YesToAll |
             MessageButtons::NoToAll,
         0, L"N&o to all", TModalResult::NoToAll},
        {MessageButtons::Yes | MessageButtons::No | MessageButtons::Cancel, VK_ESCAPE, nullptr, TModalResult::Cancel},
        {MessageButtons::Yes | MessageButtons::No, VK_ESCAPE, nullptr, TModalResult::No},
        {MessageButtons::Yes | MessageButtons::YesToAll, VK_RETURN, nullptr, TModalResult::Yes},
    };
    // The timer callback is a plain function pointer and cannot capture, so it finds the current
    // run's function through this static pointer.
    static std::function<void()>* tick = nullptr;
    for (const TRun& run : runs) {
        std::vector<std::wstring> captions;
        std::wstring shown;
        bool busy = false;
        std::function<void()> drive = [&] {
            TForm* box = dynamic_cast<TForm*>(TWinControl::FromHandle(GetActiveWindow()));
            // Leaves ticks alone that come before the dialog is the active window. The busy flag
            // is needed because clicking and pressing keys serve messages, which can bring the
            // next tick in the middle of this one.
            if (busy || box == nullptr || box == Form.get() || !box->Modal()) {
                return;
            }
            busy = true;
            // A tick can come again while the dialog is still open, so the captions must not pile
            // up.
            captions.clear();
            // The text is a window of its own, as in the system's message box, so that other programs read it.
            wchar_t text[64] = {};
            GetWindowTextW(FindWindowExW(box->Handle(), nullptr, WC_STATICW, nullptr), text, 64);
            shown = text;
            TButton* target = nullptr;
            for (const auto& child : box->Controls()) {
                if (auto* button = dynamic_cast<TButton*>(child.get())) {
                    captions.push_back(button->Text());
                    if (run.Clicked != nullptr && button->Text() == run.Clicked) {
                        target = button;
                    }
                }
            }
            if (target != nullptr) {
                ClickMouse(CentreOf(*target));
            } else {
                PressKey(run.Key);
            }
            busy = false;
        };
        tick = &drive;
        // MessageDialog blocks, so its answer has to come from a timer that the dialog's loop
        // serves. The timer is killed before the function it calls goes out of scope.
        const UINT_PTR timer = SetTimer(nullptr, 0, 50, [](HWND, UINT, UINT_PTR, DWORD) { (*tick)(); });
        EXPECT_EQ(MessageDialog(L"Overwrite the file?", TMessageKind::Confirmation, run.Buttons), run.Expected);
        KillTimer(nullptr, timer);
        EXPECT_EQ(shown, L"Overwrite the file?");
        if (run.Clicked != nullptr) {
            // The order of the buttons is the dialog's own, not that of the flags: "No to all"
            // stands before "Yes to all".
            EXPECT_EQ(captions, (std::vector<std::wstring>{L"&Yes", L"&No", L"Cancel", L"N&o to all", L"Yes to &all"}));
        }
    }
}

} // namespace
