/*
 * Exports light distribution pictures from the save window with its dialogs, questions and
 * messages scripted, then reads the written files and the recorded texts. One selected file goes
 * through the save dialog and several through the folder dialog; both hand back a type number, 1
 * for BMP and 2 for PNG, or -1 for a cancelled save dialog. A TSaveDialogParams made by the window
 * carries the size, the overwrite rule and the functions that draw and write, and tests replace
 * these functions to force failures or to time a cancel. An export of several files works off the
 * user interface thread, so a click from there has to go through Synchronize.
 */
#include "list_window_fixture.h"

#include "core/win/shared_state.h"
#include "core/win/system_messages.h"
#include "support/narrow_text.h"
#include "toolkit/button.h"
#include "toolkit/check_box.h"
#include "toolkit/dialogs.h"
#include "toolkit/edit.h"
#include "toolkit/speed_button.h"
#include "toolkit/threads.h"
#include "ui/main/dpi_scaling.h"
#include "ui/main/picture_export.h"
#include "ui/progress_window.h"
#include "ui/save_picture_window.h"

#include <chrono>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <mutex>

namespace {

// PNG keeps its numbers with the highest byte first: 00 00 00 40 is 64. Each byte goes through
// unsigned char, since a signed char from 0x80 up would spread its sign over the higher bytes. The
// caller makes sure that four bytes follow the position.
std::uint32_t BigEndian32(const std::string& bytes, std::size_t at) {
    return static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at])) << 24 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at + 1])) << 16 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at + 2])) << 8 |
           static_cast<unsigned char>(bytes[at + 3]);
}

// Copies the bytes as they lie, which suits BMP because Windows machines keep the lowest byte
// first; memcpy also works at a position that is not aligned. The value is signed because a BMP
// height may be negative.
std::int32_t LittleEndian32(const std::string& bytes, std::size_t at) {
    std::int32_t value = 0;
    std::memcpy(&value, bytes.data() + at, 4);
    return value;
}

TEST(PictureExportText, SummaryTakesTheFormOfItsCounts) {
    struct TCase {
        int Total, Done, Failed, Skipped;
        TModalResult Answer;
        const wchar_t* Text;
    };
    // Counts of zero are left out of the brackets, and the total appears when a file has failed or
    // was skipped. After a cancel the files done are named without the total, as in the row with 4
    // files, and no file done at all has a text of its own.
    const TCase cases[] = {
        {3, 1, 1, 1, TModalResult::Ok, L"1 of 3 file(s) processed (1 failed, 1 skipped)."},
        {2, 0, 0, 2, TModalResult::No, L"0 of 2 file(s) processed (2 skipped)."},
        {2, 2, 0, 0, TModalResult::Yes, L"2 file(s) processed successfully."},
        {4, 1, 0, 0, TModalResult::Cancel, L"1 file(s) processed successfully.\rCancelled by user."},
        {2, 0, 0, 0, TModalResult::Cancel, L"Nothing was done."},
    };
    for (const TCase& c : cases) {
        TWorkerParams worker;
        worker.Total = c.Total;
        worker.Done = c.Done;
        worker.Failed = c.Failed;
        worker.Skipped = c.Skipped;
        worker.Answer = c.Answer;
        EXPECT_EQ(ExportSummaryText(worker), c.Text);
    }
}

TEST(PictureExportText, SizeTextAndPlane) {
    EXPECT_EQ(ParsePictureSize(L"300"), 300);
    // A size must consist of digits, be above zero and fit an int. That rules out "000" and the
    // sign in "-5" as well as eleven nines.
    for (const wchar_t* bad : {L"", L"0", L"000", L"12a", L"99999999999", L"-5"}) {
        EXPECT_FALSE(ParsePictureSize(bad).has_value()) << bad;
    }
    // The caret stands behind the "a". Removing one character in front of it moves it back by one,
    // from 2 to 1, so it stays between the 3 and the 0.
    int caret = 2;
    EXPECT_EQ(DigitsOnly(L"3a0", caret), L"30");
    EXPECT_EQ(caret, 1);

    tIES ies;
    ies.Invalid = false;
    // Three planes allow the indexes 0 to 2. An index of 7, kept from a file with more planes,
    // falls back to 1, the plane at 0 degrees here.
    ies.NumH = 3;
    ies.HAngles = {-90, 0, 90};
    TQuickDrawOptions options;
    options.PlaneIndex = 2;
    EXPECT_EQ(PictureOptionsFor(options, ies).PlaneIndex, 2);
    options.PlaneIndex = 7;
    EXPECT_EQ(PictureOptionsFor(options, ies).PlaneIndex, 1);
}

// The main window with its list, a save-picture window over it, and the export with scripted dialogs.
class TPictureExportTest : public TListWindowTest {
protected:
    void SetUp() override {
        TListWindowTest::SetUp();
        // Written before the files are listed, so that the invalid file has its row too.
        Scratch.Write(L"bad.ies", "IESNA:LM-63-2002\r\nno tilt line\r\n");
        // Ends in a backslash, because the tests put file names directly behind it and compare it
        // with the remembered folder.
        Out = Scratch.MakeFolder(L"out") + L"\\";
        State().List.Clear();
        ASSERT_NO_FATAL_FAILURE(ListScratchFiles());
        View().Tag = State().List.FileRowStart();
        // The remembered folder and type outlive a test, so each one starts with them empty.
        PictureDialogPref() = {};

        Export = std::make_unique<TPictureExport>(Window->Parts());
        // The return value is the chosen type, and the name is whatever the test has set, even one
        // whose extension belongs to another type.
        Export->RunSaveDialog = [this](std::wstring& name, TOpenDialogParams& request) {
            ++SaveDialogs;
            Request = request;
            name = DialogName;
            return DialogIndex;
        };
        Export->RunFolderDialog = [this](TBrowseForFolderStruct& request, std::wstring& path) {
            // The folder dialog has no return value for the type, so it travels back through the
            // filter structure behind UserData.
            static_cast<TFilterStruct*>(request.UserData)->FilterIndex = DialogIndex;
            path = Out;
            return true;
        };
        Export->AskOverwrite = [this](HWND, const std::wstring&, const std::wstring& text, bool) {
            Questions.push_back(text);
            // A question without a scripted answer fails the test, and Cancel ends the export
            // instead of letting it overwrite the files that follow.
            if (Answers.empty()) {
                ADD_FAILURE() << "an unexpected question";
                return TModalResult::Cancel;
            }
            const TModalResult answer = Answers.front();
            Answers.pop_front();
            return answer;
        };
        Export->ShowMessage = [this](HWND, const std::wstring&, const std::wstring& text) { Messages.push_back(text); };
        Save = CreateForm<TWinSaveBitmap>(Window->Parts(), *Export, L"");
        Save->ShowError = [this](const std::wstring& text) { Messages.push_back(text); };
    }

    void TearDown() override {
        // The window was made with a reference to the export, so it has to go first. Left to the
        // destructor the order would be the other way round, since Export is declared after Save.
        Save.reset();
        Export.reset();
        // Errors that the fixture collected during the test count as failures, also where the test
        // itself did not look for them.
        for (const std::wstring& error : Errors) {
            ADD_FAILURE() << std::string(error.begin(), error.end());
        }
        TListWindowTest::TearDown();
    }

    void ShowSave() {
        Save->Show();
        // Waits for the preview too, which the pixel checks read through a pointer that is null
        // until then.
        ASSERT_TRUE(PumpUntil([&] { return Save->Visible() && Save->Preview() != nullptr; }));
    }

    // A grid of the preview's pixels.
    std::vector<COLORREF> PreviewPixels() const {
        // Every sixth pixel in both directions is enough to tell two drawings apart and saves 35
        // of 36 slow GetPixel calls.
        std::vector<COLORREF> pixels;
        const TCompatibleBitmap* preview = Save->Preview();
        for (int y = 0; y < preview->Height(); y += 6) {
            for (int x = 0; x < preview->Width(); x += 6) {
                pixels.push_back(GetPixel(preview->GetDC(), x, y));
            }
        }
        return pixels;
    }

    TFormPtr<TWinSaveBitmap> Save;
    std::unique_ptr<TPictureExport> Export;
    std::wstring Out;
    std::wstring DialogName;
    int DialogIndex = 2;
    int SaveDialogs = 0;
    TOpenDialogParams Request;
    std::deque<TModalResult> Answers;
    std::vector<std::wstring> Questions;
    std::vector<std::wstring> Messages;
};

TEST_F(TPictureExportTest, PreviewFollowsTheWindowsOptions) {
    Select({L"zero.ies"});
    ShowSave();
    EXPECT_TRUE(Save->Options().ShowMaxCd);
    EXPECT_EQ(Save->Options().BackColor, DefaultSavepicColor);
    const std::vector<COLORREF> first = PreviewPixels();
    Save->Box(2).SetChecked(false);
    EXPECT_FALSE(Save->Options().ShowMaxCd);
    const std::vector<COLORREF> withoutMax = PreviewPixels();
    EXPECT_NE(withoutMax, first);
    // One box governs two options, the lamp and the colour temperature.
    Save->Box(1).SetChecked(false);
    EXPECT_FALSE(Save->Options().ShowLamp);
    EXPECT_FALSE(Save->Options().ShowColorTemp);
    Save->Box(1).SetChecked(true);
    // Off and on again has to give the same drawing, so switching leaves nothing behind in the
    // preview.
    EXPECT_EQ(PreviewPixels(), withoutMax);
    // The right button held over the colour button puts the default background back.
    Save->Box(2).SetChecked(true);
    Save->SpeedButtonColor().MouseMove(TShiftState::Right, 1, 1);
    EXPECT_EQ(PreviewPixels(), first);
    // A request takes the options as they stand: a later change does not reach it.
    const TSaveDialogParams request = Save->SaveRequest();
    Save->Box(2).SetChecked(true);
    TResultPair result;
    request.SaveProc(2, Out + L"later.png", 40, CurrentIes, false, result);
    EXPECT_EQ(result.ErrorCode, 0);
}

TEST_F(TPictureExportTest, TheBoxesAndButtonsLieClearOfEachOtherAtEveryScale) {
    std::vector<TControl*> controls{&Save->CheckBoxAutoSave(), &Save->ButtonSave(), &Save->ButtonClose(),
                                    &Save->SpeedButtonColor(), &Save->Edit1()};
    for (int number = 1; number <= 13; ++number) {
        controls.push_back(&Save->Box(number));
    }
    // The window is laid out for 96 dpi; the "dpi" setting scales every length by new/old.
    for (const int dpi : {96, 120, 144}) {
        const auto scaled = [dpi](const TControl& control) {
            // Edges are scaled, not widths: a right edge at 40 lies at 50 for 120 dpi and at 60
            // for 144 dpi.
            const auto length = [dpi](int value) { return ScaleLength(value, dpi, 96); };
            return RECT{length(control.Left()), length(control.Top()), length(control.Left() + control.Width()),
                        length(control.Top() + control.Height())};
        };
        for (std::size_t a = 0; a < controls.size(); ++a) {
            // Starting behind the first control compares each pair once, 153 pairs for the 18
            // controls, and none with itself.
            for (std::size_t b = a + 1; b < controls.size(); ++b) {
                const RECT first = scaled(*controls[a]);
                const RECT second = scaled(*controls[b]);
                RECT common{};
                // Rectangles that merely touch have no common area, so neighbours may share an
                // edge.
                EXPECT_FALSE(IntersectRect(&common, &first, &second))
                    << Narrow(controls[a]->Name) << " and " << Narrow(controls[b]->Name) << " at " << dpi << " dpi";
            }
        }
    }
}

TEST_F(TPictureExportTest, TheBackgroundColourComesFromTheColourDialogThatTheMainWindowShares) {
    TColorDialog shared;
    // Set before the window is created, as the check below expects the new window to use this
    // dialog and not one of its own.
    Window->Parts().ColorDialog = &shared;
    const TFormPtr<TWinSaveBitmap> save = CreateForm<TWinSaveBitmap>(Window->Parts(), *Export, L"");
    EXPECT_EQ(&save->ColorDialog(), &shared);
    // Any colour other than the default, so that the reset can be seen.
    shared.Color = RGB(1, 2, 3);
    // The right button held over the colour button puts the default back, in the window and in the dialog.
    save->SpeedButtonColor().MouseMove(TShiftState::Right, 1, 1);
    EXPECT_EQ(shared.Color, DefaultSavepicColor);
    EXPECT_EQ(save->Options().BackColor, DefaultSavepicColor);
    // The main window outlives this local dialog, so the pointer must not stay behind.
    Window->Parts().ColorDialog = nullptr;
}

TEST_F(TPictureExportTest, OneFileWritesTheChosenTypeAndSize) {
    Select({L"zero.ies"});
    ShowSave();
    Save->Edit1().SetText(L"64");
    DialogName = Out + L"zero.png";
    DialogIndex = 2;
    Save->ButtonSave().Click();
    EXPECT_EQ(SaveDialogs, 1);
    EXPECT_EQ(Request.Filter.Exts.size(), 3u);
    EXPECT_TRUE(Request.OverwritePrompt == !Save->CheckBoxAutoSave().Checked());
    const std::string png = FileBytes(Out + L"zero.png");
    // The width is at byte 16 and the height at byte 20 of a PNG, after the signature and the head
    // of the first chunk, so reading both needs 24 bytes.
    ASSERT_GE(png.size(), 24u);
    EXPECT_EQ(png.substr(1, 3), "PNG");
    EXPECT_EQ(BigEndian32(png, 16), 64u);
    EXPECT_EQ(BigEndian32(png, 20), 64u);
    // A finished save leaves its folder and type behind for the next dialog.
    EXPECT_EQ(PictureDialogPref().Folder, Out);
    EXPECT_EQ(PictureDialogPref().FilterIndex, 2);
    // Close on saving: a written file closes the window.
    EXPECT_TRUE(PumpUntil([&] { return !Save->Visible(); }));

    ShowSave();
    Save->Edit1().SetText(L"50");
    DialogName = Out + L"zero.bmp";
    DialogIndex = 1;
    Save->ButtonSave().Click();
    const std::string bmp = FileBytes(Out + L"zero.bmp");
    // A BMP has its width at byte 18 and its height at byte 22, 26 bytes in all.
    ASSERT_GE(bmp.size(), 26u);
    EXPECT_EQ(bmp.substr(0, 2), "BM");
    EXPECT_EQ(LittleEndian32(bmp, 18), 50);
    // A negative height only means that the rows are stored from the top down, so the sign does
    // not count.
    EXPECT_EQ(std::abs(LittleEndian32(bmp, 22)), 50);
}

TEST_F(TPictureExportTest, AnExportWithTheWindowHiddenTakesTheSizeThatWasSavedOrLastTyped) {
    const std::wstring settings = Scratch.Write(L"saved.ini", "[Savepic]\r\nSize=120\r\n");
    const TFormPtr<TWinSaveBitmap> save = CreateForm<TWinSaveBitmap>(Window->Parts(), *Export, settings);
    EXPECT_EQ(save->SaveRequest().Size, 120) << "before the window ever showed";
    save->Show();
    ASSERT_TRUE(PumpUntil([&] { return save->Visible(); }));
    save->Edit1().SetText(L"64");
    save->Close();
    ASSERT_TRUE(PumpUntil([&] { return !save->Visible(); }));
    // The typed text stays in force after the window has closed and now goes before the 120 from
    // the settings.
    EXPECT_EQ(save->SaveRequest().Size, 64);
}

TEST_F(TPictureExportTest, FailuresKeepTheWindowOpen) {
    Select({L"zero.ies"});
    ShowSave();
    // A folder that does not exist: the write fails with a system code.
    DialogName = Scratch.Path(L"missing\\zero.png");
    Save->ButtonSave().Click();
    EXPECT_NE(Save->LastResult().SystemCode, 0u);
    EXPECT_TRUE(Save->Visible());

    // A cancelled dialog comes back as an error code of its own and, like a failed write, leaves
    // the window open.
    DialogIndex = -1;
    Save->ButtonSave().Click();
    EXPECT_EQ(Save->LastResult().ErrorCode, ErrorCodes::ExportCancelled);
    EXPECT_TRUE(Save->Visible());

    // A size of 0 saves nothing, opens no dialog and says so.
    DialogIndex = 2;
    DialogName = Out + L"zero.png";
    SaveDialogs = 0;
    Messages.clear();
    Save->Edit1().SetText(L"0");
    // Click is called below although the button is disabled, so the refusal is tested on its own
    // and not only through the button's look.
    EXPECT_FALSE(Save->ButtonSave().Enabled());
    Save->ButtonSave().Click();
    EXPECT_EQ(SaveDialogs, 0);
    // The count takes in the typed 0 as well as the click: together they may give one message
    // only.
    EXPECT_EQ(Messages.size(), 1u);
    EXPECT_FALSE(Scratch.Has(L"out\\zero.png"));
    EXPECT_TRUE(Save->Visible());
}

TEST_F(TPictureExportTest, TypeThatRenamesTheTargetAsksFirst) {
    Select({L"zero.ies"});
    ShowSave();
    Save->CheckBoxAutoSave().SetChecked(false);
    Window->Find<TCheckBox>(L"CheckBoxMessages")->SetChecked(true);
    // The dialog's name is a.bmp with the type PNG, so the file becomes a.png. The dialog could
    // ask only about a.bmp, which is why the export has to ask about the real target itself.
    Scratch.Write(L"out\\a.png", "old");
    DialogName = Out + L"a.bmp";
    DialogIndex = 2;
    Answers = {TModalResult::No};
    Save->ButtonSave().Click();
    ASSERT_EQ(Questions.size(), 1u);
    EXPECT_NE(Questions[0].find(L"a.png already exists."), std::wstring::npos);
    EXPECT_EQ(Scratch.Read(L"out\\a.png"), "old");
    EXPECT_EQ(Save->LastResult().ErrorCode, ErrorCodes::OverwriteDeclined);
    EXPECT_TRUE(Save->Visible());
    // The text behind an EXPECT is put together only when the check fails, so front() is not
    // reached while the list is empty.
    EXPECT_TRUE(Messages.empty()) << "a declined overwrite is no error: " << Narrow(Messages.front());

    Answers = {TModalResult::Yes};
    Save->ButtonSave().Click();
    EXPECT_EQ(Scratch.Read(L"out\\a.png").substr(1, 3), "PNG");
    EXPECT_EQ(Messages.size(), 1u) << "a written file is reported";

    // Overwriting without confirmation asks nothing.
    ShowSave();
    Save->CheckBoxAutoSave().SetChecked(true);
    Questions.clear();
    // The answers are used up by now, so a question would fail the test in AskOverwrite as well.
    Save->ButtonSave().Click();
    EXPECT_TRUE(Questions.empty());
}

TEST_F(TPictureExportTest, AFileThatWasReadButIsNotValidGoesThroughTheDialogAndItsOutcomeIsShown) {
    // Selected without becoming the current file, which would report its fault at once.
    Select({L"zero.ies", L"bad.ies"});
    // Leaves bad.ies as the only selected row while zero.ies remains the current file.
    View().SetSelected(RowOf(L"zero.ies"), false);
    Window->Find<TCheckBox>(L"CheckBoxMessages")->SetChecked(true);
    DialogName = Out + L"bad.png";
    DialogIndex = 2;
    TSaveDialogParams request = Save->SaveRequest();
    // Set in the request itself; the edit box of the window, which is not shown here, is left
    // alone.
    request.Size = 40;
    TResultPair result;
    Export->ExportSelected(request, result);
    EXPECT_EQ(SaveDialogs, 1);
    // The picture of an invalid record has its grid and legend and no curve.
    EXPECT_EQ(result.ErrorCode, 0);
    EXPECT_EQ(FileBytes(Out + L"bad.png").substr(1, 3), "PNG");
    ASSERT_EQ(Messages.size(), 1u);
    EXPECT_EQ(Messages[0], ResultCodeText(result));
}

TEST_F(TPictureExportTest, SeveralFilesAskBeforeEachOverwrite) {
    struct TCase {
        std::deque<TModalResult> Answers;
        std::size_t Questions;
        std::vector<bool> Replaced; // in list order: turned, typeb, zero
        const wchar_t* Summary;
    };
    // An answer for all settles the files that follow. In the first row "turned" is kept, then
    // YesToAll writes "typeb" and "zero", so three existing files need two questions. In the
    // second row NoToAll skips the last two.
    const TCase cases[] = {
        {{TModalResult::No, TModalResult::YesToAll}, 2, {false, true, true}, L"2 of 3 file(s) processed (1 skipped)."},
        {{TModalResult::Yes, TModalResult::NoToAll}, 2, {true, false, false}, L"1 of 3 file(s) processed (2 skipped)."},
        {{TModalResult::Yes, TModalResult::Yes, TModalResult::Yes},
         3,
         {true, true, true},
         L"3 file(s) processed successfully."},
    };
    const wchar_t* names[] = {L"turned", L"typeb", L"zero"};
    for (const TCase& c : cases) {
        for (const wchar_t* name : names) {
            // Every target exists again at the start of a case, and its content "old" can be told
            // from a new bitmap, which begins with "BM".
            Scratch.Write(L"out\\" + std::wstring(name) + L".bmp", "old");
        }
        Questions.clear();
        Messages.clear();
        Answers = c.Answers;
        // The order of selection differs from that of the list on purpose: the questions follow
        // the list.
        Select({L"typeb.ies", L"turned.ies", L"zero.ies"});
        TSaveDialogParams request = Save->SaveRequest();
        request.Size = 32;
        request.AskOverwrite = true;
        DialogIndex = 1;
        TResultPair result;
        Export->ExportSelected(request, result);
        EXPECT_EQ(result.ErrorCode, 0);
        EXPECT_EQ(Questions.size(), c.Questions);
        for (std::size_t i = 0; i < 3; ++i) {
            const std::string bytes = Scratch.Read(L"out\\" + std::wstring(names[i]) + L".bmp");
            EXPECT_EQ(bytes.substr(0, 2) == "BM", c.Replaced[i]) << i;
        }
        ASSERT_EQ(Messages.size(), 1u);
        EXPECT_EQ(Messages[0], c.Summary);
    }
    EXPECT_EQ(PictureDialogPref().FilterIndex, 1);
}

TEST_F(TPictureExportTest, AnInvalidFileAmongSeveralIsDrawnAsTheOthersAndCountedByItsOutcome) {
    // The invalid file is selected without becoming the current one, which would report it at once.
    Select({L"zero.ies", L"bad.ies"});
    TSaveDialogParams request = Save->SaveRequest();
    request.AskOverwrite = false;
    request.Size = 32;
    DialogIndex = 2;
    TResultPair result;
    Export->ExportSelected(request, result);
    ASSERT_EQ(Messages.size(), 1u);
    EXPECT_EQ(Messages[0], L"2 file(s) processed successfully.");
    EXPECT_TRUE(Scratch.Has(L"out\\zero.png"));
    EXPECT_EQ(FileBytes(Out + L"bad.png").substr(1, 3), "PNG") << "its grid and legend, without a curve";

    // A drawing that fails is a skipped file, drawn on the spot or ahead of its turn.
    TSaveDialogParams onTheSpot = request;
    onTheSpot.SaveProc = [](int, const std::wstring&, int, const tIES& ies, bool, TResultPair& outcome) {
        outcome = {ies.Invalid ? ErrorCodes::DrawPhotometric : 0, 0};
    };
    // Without a DrawProc the export falls back on SaveProc, which draws and writes in one call.
    onTheSpot.DrawProc = {};
    TSaveDialogParams ahead = request;
    // Drawing and writing are two steps here: DrawProc does the first and returns the function
    // that does the second.
    ahead.DrawProc = [](int, int, const tIES& ies, bool) -> TPictureWrite {
        // The flag is copied, because the write runs later, when the record passed to the drawing
        // may be gone.
        return [invalid = ies.Invalid](const std::wstring&, TResultPair& outcome) {
            outcome = {invalid ? ErrorCodes::DrawPhotometric : 0, 0};
        };
    };
    for (const TSaveDialogParams& failed : {onTheSpot, ahead}) {
        Messages.clear();
        Export->ExportSelected(failed, result);
        ASSERT_EQ(Messages.size(), 1u);
        // A drawing error is counted as skipped and not as failed, whichever way the picture was
        // made.
        EXPECT_EQ(Messages[0], L"1 of 2 file(s) processed (1 skipped).");
    }
}

TEST_F(TPictureExportTest, CancelStopsAfterTheCurrentFile) {
    Select({L"typeb.ies", L"turned.ies", L"zero.ies"});
    TSaveDialogParams request = Save->SaveRequest();
    request.AskOverwrite = false;
    int saves = 0;
    std::mutex mutex;
    std::condition_variable drawn;
    int drawings = 0;
    // Clicks Cancel while the first file is in hand, so that this file is finished and the next
    // one is not written. The counter also shows how many writes were begun.
    const auto cancelFirst = [&] {
        if (saves++ == 0) {
            // A button belongs to the user interface thread, and this code runs on the export's
            // worker, so the click is handed over and waited for.
            Synchronize([&] { Export->ProgressWindow().ButtonCancel().Click(); });
        }
    };

    // Drawn on the spot: the request without its drawing ahead.
    TSaveDialogParams onTheSpot = request;
    onTheSpot.DrawProc = {};
    onTheSpot.SaveProc = [&](int index, const std::wstring& name, int size, const tIES& ies, bool option,
                             TResultPair& result) {
        cancelFirst();
        request.SaveProc(index, name, size, ies, option, result);
    };
    // Drawn ahead: the first file is written once the second has been drawn, which is then not written.
    TSaveDialogParams ahead = request;
    ahead.DrawProc = [&](int index, int size, const tIES& ies, bool option) -> TPictureWrite {
        TPictureWrite write = request.DrawProc(index, size, ies, option);
        {
            const std::lock_guard<std::mutex> lock(mutex);
            // Counted after the picture is complete and under the lock, since the write waiting
            // for the second drawing reads the count from another thread.
            ++drawings;
        }
        drawn.notify_all();
        // The inner write function is copied because the local one ends with this call; what is
        // taken by reference belongs to the test and outlives the export.
        return [&, write](const std::wstring& name, TResultPair& result) {
            std::unique_lock<std::mutex> lock(mutex);
            // The limit of 20 seconds turns a second drawing that never comes into a failure
            // instead of a test that hangs.
            EXPECT_TRUE(drawn.wait_for(lock, std::chrono::seconds(20), [&] { return drawings == 2; }))
                << "the next file is drawn while this one is written";
            // Released before the click, which waits for another thread: a drawing that needed the
            // lock meanwhile would be held up for as long.
            lock.unlock();
            cancelFirst();
            write(name, result);
        };
    };
    struct TCase {
        const char* Name;
        const TSaveDialogParams& Request;
        int Drawings;
    };
    for (const TCase& test : {TCase{"on the spot", onTheSpot, 0}, TCase{"ahead", ahead, 2}}) {
        SCOPED_TRACE(test.Name);
        saves = 0;
        drawings = 0;
        for (const wchar_t* name : {L"typeb.png", L"turned.png", L"zero.png"}) {
            // Pictures from the round before would be counted again below.
            DeleteFileW((Out + name).c_str());
        }
        Messages.clear();
        DialogIndex = 2;
        TResultPair result;
        Export->ExportSelected(test.Request, result);
        EXPECT_EQ(saves, 1);
        // In the round with drawing ahead two pictures were made and one was written: the second
        // is thrown away by the cancel.
        EXPECT_EQ(drawings, test.Drawings);
        EXPECT_EQ(Scratch.Has(L"out\\typeb.png") + Scratch.Has(L"out\\turned.png") + Scratch.Has(L"out\\zero.png"), 1);
        ASSERT_EQ(Messages.size(), 1u);
        EXPECT_EQ(Messages[0], L"1 file(s) processed successfully.\rCancelled by user.");
    }
}

} // namespace
