/*
 * Checks start-up decisions: whether a second instance is refused, which handler the parameter
 * count selects, how OLE is set up around the program's run, and whether the help agrees with the
 * option table. Settings come from files that the tests write into scratch folders. The OLE test
 * works on a thread of its own, because an apartment belongs to a thread and one left there
 * earlier would spoil the first check.
 */
#include <windows.h>

#include "batch/program_entry.h"

#include "batch/command_line.h"
#include "support/scratch_folder.h"

#include <gtest/gtest.h>
#include <ole2.h>
#include <shobjidl.h>

#include <string>
#include <thread>

namespace {

TEST(ProgramEntry, SingleInstanceSetting) {
    struct TCase {
        const char* Settings;
        bool On;
    };
    // A missing section, key or number leaves the option on. A number is cut to its low byte: 256
    // is 0x100 and gives 0, so off, while 257 is 0x101 and gives 1, so on.
    const TCase cases[] = {
        {"", true},
        {"[GroupBoxExOther]\r\nCheckBoxDenyMI=0\r\n", false},
        {"[GroupBoxExOther]\r\nCheckBoxDenyMI=1\r\n", true},
        {"[GroupBoxExOther]\r\nCheckBoxDenyMI=256\r\n", false}, // the low 8 bits decide
        {"[GroupBoxExOther]\r\nCheckBoxDenyMI=257\r\n", true},
        {"[GroupBoxExOther]\r\nCheckBoxDenyMI=yes\r\n", true}, // not a number: on
        {"[GroupBoxExOther]\r\nCheckBoxDenyMI=\r\n", true},
        {"[Options]\r\nCheckBoxDenyMI=0\r\n", true},
    };
    for (const TCase& test : cases) {
        const TScratchFolder folder;
        const std::wstring path = folder.Write(L"ies.ini", test.Settings);
        EXPECT_EQ(ReadSingleInstanceOption(path), test.On) << test.Settings;
    }
    // No ies.ini is written here, unlike in the first row, where the file exists but is empty.
    const TScratchFolder empty;
    EXPECT_TRUE(ReadSingleInstanceOption(empty.Path(L"ies.ini")));
}

TEST(ProgramEntry, TheDesktopRunsWithOleOnItsThreadUntilItsEnd) {
    // A thread of its own, which has no apartment before.
    std::thread([] {
        // Making this in-process COM object fails on a thread without an apartment, so it serves
        // as a probe of the apartment's state before, during and after the run.
        const auto taskbarMade = [] {
            ITaskbarList3* taskbar = nullptr;
            const HRESULT made = CoCreateInstance(CLSID_TaskbarList, nullptr, CLSCTX_INPROC_SERVER, IID_ITaskbarList3,
                                                  reinterpret_cast<void**>(&taskbar));
            if (taskbar != nullptr) {
                taskbar->Release();
            }
            return SUCCEEDED(made);
        };
        EXPECT_FALSE(taskbarMade());
        HRESULT again = E_FAIL;
        EXPECT_EQ(RunWithOle([&] {
                      EXPECT_TRUE(taskbarMade());
                      // This nested call returns S_FALSE when the thread is initialised already,
                      // but it still counts. Without its OleUninitialize the apartment would
                      // outlive RunWithOle and the last probe would succeed.
                      again = OleInitialize(nullptr);
                      OleUninitialize();
                      return 7;
                  }),
                  7);
        EXPECT_EQ(again, S_FALSE) << "initialised already";
        EXPECT_FALSE(taskbarMade()) << "and undone at the end";
    }).join();
}

TEST(ProgramEntry, ModeByParameterCount) {
    EXPECT_EQ(ChooseCommandHandler(0), TCommandHandler::None);
    EXPECT_EQ(ChooseCommandHandler(1), TCommandHandler::SingleArgument);
    EXPECT_EQ(ChooseCommandHandler(2), TCommandHandler::Batch);
    EXPECT_EQ(ChooseCommandHandler(9), TCommandHandler::Batch);
}

// The help names every option that a user types, with its values as the parser's table names them, and none of
// those that only the program's own parts use.
TEST(ProgramEntry, HelpMatchesTheOptionTable) {
    const std::string help = ReadmeText();
    ASSERT_FALSE(help.empty());
    EXPECT_TRUE(help.starts_with("Candorix 3.6\t\t24/October/2017"));
    for (int row = RowExport; row < OptionRowCount; ++row) {
        const TcmdDescription& option = OptionRow(row);
        // Joins the two names in the form in which the help prints them: a long name abc with a
        // short name a is looked up as -abc|-a.
        const std::string names = "-" + std::string(option.LongName.begin(), option.LongName.end()) + "|-" +
                                  std::string(option.ShortName.begin(), option.ShortName.end());
        const bool hidden = row == RowResp || row == RowMsg || row == RowColor1 || row == RowColor2;
        // A blank or a line end must follow, so that names which are just the beginning of longer
        // ones are not taken for a match.
        EXPECT_EQ(help.find(names + " ") != std::string::npos || help.find(names + "\n") != std::string::npos, !hidden)
            << names;
    }
    for (const char* hidden : {"3dsmax", "regfa", "/server:", "-resp", "color1"}) {
        EXPECT_EQ(help.find(hidden), std::string::npos) << hidden;
    }
    EXPECT_NE(help.find("thus, the default <pbinvalue> = 00111"), std::string::npos);
}

} // namespace
