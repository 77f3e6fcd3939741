#include <windows.h>

#include "program_run.h"
#include "support/bitmap_pixels.h"
#include "support/scratch_folder.h"

#include <gtest/gtest.h>

#include <string>

namespace {

bool Contains(const std::wstring& text, std::wstring_view part) {
    return text.find(part) != std::wstring::npos;
}

// A 3ds Max folder whose ini file, in UTF-16 as 3ds Max writes it, names only the install path, so that the files go
// to the standard sub-folders and a second installation removes the first.
TEST(MaxHelper, InstalledTwiceIntoAFolderWithAUnicodeName) {
    const TScratchFolder scratch;
    const std::wstring max = scratch.MakeFolder(L"3ds Max ЖЁ");
    scratch.Write(L"3ds Max ЖЁ\\3dsmax.exe", "MZ");
    const std::wstring ini = L"\xFEFF[Directories]\r\nInstallPath=" + max + L"\r\n";
    scratch.Write(L"3ds Max ЖЁ\\3dsmax.ini",
                  std::string(reinterpret_cast<const char*>(ini.data()), ini.size() * sizeof(wchar_t)));

    TProgramRun run = RunCandorix(L"-3ds " + Quoted(max));
    ASSERT_TRUE(run.Finished);
    EXPECT_FALSE(run.LeakReported);
    EXPECT_EQ(run.ExitCode, 0u) << run.Output;
    EXPECT_TRUE(Contains(run.Text(), L"[ Install 3ds Max Helper ]\r\n\r\nDestination:\r\n>> " + max)) << run.Output;
    EXPECT_TRUE(Contains(run.Text(), L"\r\nCompleted successfully.\r\n"));
    EXPECT_FALSE(Contains(run.Text(), L"[ Remove"));

    const std::string settings = scratch.Read(L"3ds Max ЖЁ\\plugcfg\\CandorixMAX.ini");
    const std::wstring program = CandorixPath();
    const std::string expectedPath(program.begin(), program.end());
    EXPECT_TRUE(settings.starts_with("[server]\r\npath=" + expectedPath + "\r\ntimefailed=10\r\n")) << settings;
    EXPECT_TRUE(settings.ends_with("\r\nwarning=1\r\n"));
    for (const wchar_t* name : {L"16i", L"16a", L"16b", L"24i", L"24a", L"24b"}) {
        SCOPED_TRACE(name);
        const int height = name[0] == L'1' ? 16 : 24;
        const TBitmapPixels bitmap =
            ReadBitmapPixels(nullptr, max + L"\\ui\\icons\\Candorix_" + std::wstring(name) + L".bmp");
        EXPECT_EQ(bitmap.Width, 9 * height);
        EXPECT_EQ(bitmap.Height, height);
    }
    EXPECT_EQ(scratch.Read(L"3ds Max ЖЁ\\stdplugs\\stdscripts\\Candorix.ms"),
              FileBytes(L"Z:" CANDORIX_SOURCE_DIR L"\\resources\\helper\\Candorix.ms"));

    run = RunCandorix(L"-3ds " + Quoted(max));
    ASSERT_TRUE(run.Finished);
    EXPECT_EQ(run.ExitCode, 0u) << run.Output;
    EXPECT_TRUE(Contains(run.Text(), L"Remove previous 3ds Max Helper...\r\n")) << run.Output;
    EXPECT_TRUE(Contains(run.Text(), L"Completed successfully\r\n\r\n[ Install 3ds Max Helper ]"));
    EXPECT_TRUE(scratch.Has(L"3ds Max ЖЁ\\ui\\icons\\Candorix_24b.bmp"));
}

} // namespace
