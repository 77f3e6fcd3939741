#include <windows.h>

#include "batch/batch_run.h"
#include "batch/command_line.h"
#include "batch/max_helper_install.h"
#include "core/text_codes.h"
#include "core/win/file_system.h"
#include "core/win/system_messages.h"
#include "support/bitmap_pixels.h"
#include "support/scratch_folder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

const std::vector<std::wstring> bitmapNames{L"Candorix_16i.bmp", L"Candorix_16a.bmp", L"Candorix_16b.bmp",
                                            L"Candorix_24i.bmp", L"Candorix_24a.bmp", L"Candorix_24b.bmp"};

// Every file below a folder by its path relative to it, with its bytes.
std::map<std::wstring, std::string> FilesBelow(const std::wstring& folder) {
    std::map<std::wstring, std::string> files;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(folder)) {
        if (entry.is_regular_file()) {
            files[fs::relative(entry.path(), folder).native()] = FileBytes(entry.path().native());
        }
    }
    return files;
}

// 3ds Max writes its ini file as UTF-16 with a byte-order mark, so that any folder name fits.
void WriteMaxIni(const TScratchFolder& scratch, const std::wstring& name, const std::wstring& directories) {
    const std::wstring text = L"\xFEFF[Directories]\r\n" + directories;
    scratch.Write(name, std::string(reinterpret_cast<const char*>(text.data()), text.size() * sizeof(wchar_t)));
}

struct TInstall {
    bool Done = false;
    TResultPair Result;
    Tbatchfile Job;
};

// The batch command on a folder, as the command line gives it.
TInstall RunInstall(const std::wstring& folder) {
    TInstall run;
    run.Job.Command = Row3dsMax;
    run.Job.Destination = folder;
    run.Done = RunWorker(*WorkerOf(Row3dsMax), run.Job, run.Result);
    return run;
}

std::string ExpectedSettings() {
    return "[server]\r\npath=" + WideToAnsi(GetExePathW()) +
           "\r\ntimefailed=10\r\nautoload=0\r\nsilentload=0\r\nfollowsel=1\r\n[web]\r\nswitchweb=1\r\ncstshadows=1\r\n"
           "warning=1\r\n";
}

std::string HelperScript() {
    return FileBytes((fs::path(L"Z:" CANDORIX_SOURCE_DIR) / L"resources/helper/Candorix.ms").make_preferred());
}

// The files of one installation below a folder: the settings file, the six bitmaps and the script.
std::map<std::wstring, std::string> Installed(const std::wstring& plugCfg, const std::wstring& icons,
                                              const std::wstring& scripts, const std::wstring& root) {
    std::map<std::wstring, std::string> files;
    files[plugCfg + L"CandorixMAX.ini"] = ExpectedSettings();
    for (const std::wstring& name : bitmapNames) {
        files[icons + name] = FileBytes(root + icons + name);
    }
    files[scripts + L"Candorix.ms"] = HelperScript();
    return files;
}

class MaxHelperInstall : public testing::Test {
protected:
    TScratchFolder scratch_;
};

TEST_F(MaxHelperInstall, FolderKindAndCheck) {
    EXPECT_EQ(GetMaxFolderKind(scratch_.MakeFolder(L"empty")), 0);
    scratch_.MakeFolder(L"folder named ini\\3dsmax.ini");
    EXPECT_EQ(GetMaxFolderKind(scratch_.Path(L"folder named ini")), 0);
    scratch_.Write(L"exe\\3dsmax.exe", "MZ");
    EXPECT_EQ(GetMaxFolderKind(scratch_.Path(L"exe")), 1);
    scratch_.Write(L"ini\\3dsmax.ini", "[Directories]\r\n");
    EXPECT_EQ(GetMaxFolderKind(scratch_.Path(L"ini\\")), 2);
    scratch_.Write(L"exe\\3dsmax.ini", "[Directories]\r\n");
    EXPECT_EQ(GetMaxFolderKind(scratch_.Path(L"exe")), 2);

    TInstall run = RunInstall(scratch_.Path(L"none"));
    EXPECT_FALSE(run.Done);
    EXPECT_EQ(run.Job.Outcome.Result, L"Destination folder doesn't exist.");
    EXPECT_EQ(run.Job.ResponseWParam, 8);
    run = RunInstall(scratch_.Path(L"empty"));
    EXPECT_EQ(run.Job.Outcome.Result, L"Bad 3ds Max folder");
    EXPECT_EQ(run.Job.ResponseWParam, 2);
    EXPECT_EQ(run.Job.Outcome.Log, L"");
    EXPECT_TRUE(FilesBelow(scratch_.Path(L"empty")).empty());
}

// Without "3dsmax.ini" nothing is removed and each kind of file goes to its standard sub-folder: the first icons
// folder that exists, or a new one.
TEST_F(MaxHelperInstall, StandardSubFoldersBesideTheProgram) {
    struct TCase {
        std::vector<std::wstring> Existing;
        std::wstring Icons;
    };
    const TCase cases[] = {
        {{}, L"ui\\icons\\"},
        {{L"ui\\usericons", L"usericons"}, L"usericons\\"},
        {{L"usericons", L"ui_ln\\icons"}, L"ui_ln\\icons\\"},
    };
    for (const TCase& test : cases) {
        SCOPED_TRACE(test.Icons);
        const TScratchFolder max;
        max.Write(L"3dsmax.exe", "MZ");
        for (const std::wstring& folder : test.Existing) {
            max.MakeFolder(folder);
        }
        const TInstall run = RunInstall(max.Path());
        EXPECT_TRUE(run.Done);
        EXPECT_EQ(run.Result.ErrorCode, 1103);
        EXPECT_EQ(run.Result.SystemCode, 0u);
        EXPECT_EQ(run.Job.Outcome.Result, L"Completed successfully.");
        EXPECT_EQ(run.Job.ResponseWParam, 0);
        EXPECT_EQ(run.Job.Outcome.Log.find(L"[ Remove"), std::wstring::npos);

        std::map<std::wstring, std::string> expected =
            Installed(L"plugcfg\\", test.Icons, L"stdplugs\\stdscripts\\", max.Path());
        expected[L"3dsmax.exe"] = "MZ";
        EXPECT_EQ(FilesBelow(max.Path()), expected);
    }
}

// The folders that "3dsmax.ini" names, made when missing; a value that is empty or no full path gives the standard
// sub-folder, never the current folder or the drive's root.
TEST_F(MaxHelperInstall, FoldersNamedByTheIniFile) {
    const std::wstring max = scratch_.MakeFolder(L"3ds Max ЖЁ") + L"\\";
    const std::wstring user = scratch_.Path(L"Benutzer Übersicht\\");
    struct TCase {
        std::wstring Directories;
        std::wstring PlugCfg;
        std::wstring Icons;
        std::wstring Scripts;
    };
    const TCase cases[] = {
        {L"PlugCFG=" + user + L"plugcfg\r\nAdditional Icons=" + user +
             L"ui\\icons\\\r\n"
             L"Additional Startup Scripts=" +
             user + L"scripts\\startup\r\n",
         user + L"plugcfg\\", user + L"ui\\icons\\", user + L"scripts\\startup\\"},
        {L"PlugCFG=\r\nAdditional Icons=ui\\icons\r\nAdditional Startup Scripts=\\scripts\r\n", max + L"plugcfg\\",
         max + L"ui\\icons\\", max + L"stdplugs\\stdscripts\\"},
        {L"Additional Icons=C:scripts\r\n", max + L"plugcfg\\", max + L"ui\\icons\\", max + L"stdplugs\\stdscripts\\"},
    };
    for (const TCase& test : cases) {
        SCOPED_TRACE(test.Directories);
        fs::remove_all(user);
        fs::remove_all(max);
        WriteMaxIni(scratch_, L"3ds Max ЖЁ\\3dsmax.ini", test.Directories);
        const TInstall run = RunInstall(max);
        ASSERT_TRUE(run.Done) << run.Job.Outcome.Result;
        EXPECT_EQ(FileBytes(test.PlugCfg + L"CandorixMAX.ini"), ExpectedSettings());
        for (const std::wstring& name : bitmapNames) {
            EXPECT_TRUE(fs::is_regular_file(test.Icons + name)) << name;
        }
        EXPECT_EQ(FileBytes(test.Scripts + L"Candorix.ms"), HelperScript());
        EXPECT_EQ(FilesBelow(scratch_.Path()).size(), 9u) << "the ini file and one installation";
    }
}

// A second installation removes the first one's files and nothing else: neither names that match loosely, nor a
// folder that matches, nor matches outside the removed folders.
TEST_F(MaxHelperInstall, SecondInstallationReplacesTheFirst) {
    const std::wstring max = scratch_.MakeFolder(L"max");
    WriteMaxIni(scratch_, L"max\\3dsmax.ini",
                L"InstallPath=" + max + L"\r\nPlugCFG=" + max + L"\\plugcfg\r\nAdditional Icons=" + max +
                    L"\\ui\\icons\r\nAdditional Startup Scripts=" + max + L"\\stdplugs\\stdscripts\r\n");
    for (const wchar_t* name :
         {L"CandorixMAX.ini.bak", L"ui\\icons\\Candorix16a.bmp", L"ui\\icons\\Candorix_16a.bmp.old",
          L"ui\\icons\\Other_16a.bmp", L"ui\\Candorix_16a.bmp", L"stdplugs\\stdscripts\\Candorix.mse",
          L"stdplugs\\stdscripts\\Candorix.ms.txt", L"stdplugs\\Candorix.ms", L"plugcfg\\plugin.ini"}) {
        scratch_.Write(std::wstring(L"max\\") + name, "keep");
    }
    scratch_.MakeFolder(L"max\\ui\\icons\\Candorix_folder.bmp");
    const std::map<std::wstring, std::string> before = FilesBelow(max);

    TInstall run = RunInstall(max);
    ASSERT_TRUE(run.Done);
    EXPECT_EQ(run.Job.Outcome.Log.find(L"[ Remove"), std::wstring::npos) << "nothing to remove yet";
    run = RunInstall(max);
    ASSERT_TRUE(run.Done);

    std::map<std::wstring, std::string> expected =
        Installed(L"plugcfg\\", L"ui\\icons\\", L"stdplugs\\stdscripts\\", max + L"\\");
    expected.insert(before.begin(), before.end());
    EXPECT_EQ(FilesBelow(max), expected);
    EXPECT_TRUE(fs::is_directory(max + L"\\ui\\icons\\Candorix_folder.bmp"));

    // The bitmaps are removed in the order in which the system lists them.
    const std::wstring& log = run.Job.Outcome.Log;
    const std::wstring removal = L"[ Remove 3ds Max Helper ]\r\rDestination:\r>> " + max +
                                 L"\\\r\rRemove previous 3ds Max Helper...\r>\t.\\stdplugs\\stdscripts\\Candorix.ms\r";
    ASSERT_TRUE(log.starts_with(removal)) << log;
    std::vector<std::wstring> removed;
    std::size_t at = removal.size();
    for (int line = 0; line < 6; ++line) {
        const std::size_t end = log.find(L'\r', at);
        removed.push_back(log.substr(at, end - at));
        at = end + 1;
    }
    std::sort(removed.begin(), removed.end());
    std::vector<std::wstring> bitmapLines;
    for (const std::wstring& name : bitmapNames) {
        bitmapLines.push_back(L">\t.\\ui\\icons\\" + name);
    }
    std::sort(bitmapLines.begin(), bitmapLines.end());
    EXPECT_EQ(removed, bitmapLines);

    std::wstring installation = L"Completed successfully\r\r[ Install 3ds Max Helper ]\r\rDestination:\r>> " + max +
                                L"\r\rInstalling...\r>\t.\\plugcfg\\CandorixMAX.ini\r";
    for (const std::wstring& name : bitmapNames) {
        installation += L">\t.\\ui\\icons\\" + name + L"\r";
    }
    installation += L">\t.\\stdplugs\\stdscripts\\Candorix.ms\r";
    EXPECT_EQ(log.substr(at), installation);
}

// An install path in the ini file is a folder: the patterns go below it, not after its last name.
TEST_F(MaxHelperInstall, InstallPathWithoutTrailingBackslash) {
    const std::wstring max = scratch_.MakeFolder(L"max");
    scratch_.Write(L"max\\3dsmax.exe", "MZ");
    WriteMaxIni(scratch_, L"max\\3dsmax.ini", L"InstallPath=" + max + L"\r\n");
    scratch_.Write(L"max\\CandorixMAX.ini", "old");
    scratch_.Write(L"maxCandorixMAX.ini", "a neighbour's");

    TResultPair result{1, 1};
    Remove3dsMaxHelper(max, nullptr, result);
    EXPECT_EQ(result.ErrorCode, 0);
    EXPECT_EQ(result.SystemCode, 0u);
    EXPECT_FALSE(scratch_.Has(L"max\\CandorixMAX.ini"));
    EXPECT_EQ(scratch_.Read(L"maxCandorixMAX.ini"), "a neighbour's");
}

// Without a full install path the removal has no place of its own and removes nothing, wherever the current folder
// is; the installation goes on.
TEST_F(MaxHelperInstall, NoFullInstallPathRemovesNothing) {
    const std::wstring current = scratch_.MakeFolder(L"current");
    const char* const planted[] = {"CandorixMAX.ini", "stdplugs\\stdscripts\\Candorix.ms",
                                   "ui\\icons\\Candorix_16a.bmp", "max\\CandorixMAX.ini"};
    for (const char* name : planted) {
        scratch_.Write(L"current\\" + AnsiToWide(name), "keep");
    }
    const std::map<std::wstring, std::string> before = FilesBelow(current);
    const std::wstring max = scratch_.MakeFolder(L"max");
    wchar_t previous[MAX_PATH] = {};
    GetCurrentDirectoryW(MAX_PATH, previous);
    ASSERT_TRUE(SetCurrentDirectoryW(current.c_str()));
    for (const wchar_t* installPath : {L"", L".", L"max", L".\\max\\", L"\\", L"C:max"}) {
        SCOPED_TRACE(installPath);
        WriteMaxIni(scratch_, L"max\\3dsmax.ini", L"InstallPath=" + std::wstring(installPath) + L"\r\n");
        Tbatchfile job;
        TResultPair result;
        Remove3dsMaxHelper(max, &job, result);
        EXPECT_EQ(result.ErrorCode, 1301);
        EXPECT_EQ(result.SystemCode, 0u);
        EXPECT_EQ(job.Outcome.Log, L"");
    }
    const TInstall run = RunInstall(max);
    SetCurrentDirectoryW(previous);
    EXPECT_TRUE(run.Done);
    EXPECT_EQ(FilesBelow(current), before);
    EXPECT_TRUE(scratch_.Has(L"max\\plugcfg\\CandorixMAX.ini"));
}

TEST_F(MaxHelperInstall, ReadOnlySettingsFileStopsEverything) {
    const std::wstring max = scratch_.MakeFolder(L"max");
    WriteMaxIni(scratch_, L"max\\3dsmax.ini", L"InstallPath=" + max + L"\\\r\n");
    const std::wstring settings = scratch_.Write(L"max\\CandorixMAX.ini", "old");
    scratch_.Write(L"max\\ui\\icons\\Candorix_16i.bmp", "old");
    ASSERT_TRUE(SetFileAttributesW(settings.c_str(), FILE_ATTRIBUTE_READONLY));
    const std::map<std::wstring, std::string> before = FilesBelow(max);

    const TInstall run = RunInstall(max);
    SetFileAttributesW(settings.c_str(), FILE_ATTRIBUTE_NORMAL);
    EXPECT_FALSE(run.Done);
    EXPECT_EQ(run.Result.SystemCode, static_cast<std::uint32_t>(ERROR_ACCESS_DENIED));
    const std::wstring reason = SystemErrorText(ERROR_ACCESS_DENIED, true);
    EXPECT_EQ(run.Job.Outcome.Result, L"Error: " + reason);
    EXPECT_EQ(run.Job.Outcome.Failed, 1);
    EXPECT_EQ(run.Job.ResponseWParam, 11);
    EXPECT_EQ(run.Job.ResponseLParam, ERROR_ACCESS_DENIED);
    const std::wstring& log = run.Job.Outcome.Log;
    EXPECT_TRUE(log.ends_with(L">\t.\\CandorixMAX.ini\r!Failed! Destination file error: " + reason + L"\r")) << log;
    EXPECT_EQ(log.find(L"[ Install"), std::wstring::npos);
    EXPECT_EQ(FilesBelow(max), before) << "nothing removed after the failure, nothing installed";
}

// The files hold the program's strips as they are, and the "b" files the masks' colour inverse.
TEST_F(MaxHelperInstall, ToolbarBitmapsAreTheStripsAndTheMasksInverse) {
    scratch_.Write(L"3dsmax.exe", "MZ");
    ASSERT_TRUE(RunInstall(scratch_.Path()).Done);
    for (const int height : {16, 24}) {
        SCOPED_TRACE(height);
        const std::wstring stem = L"Candorix_" + std::to_wstring(height);
        const auto file = [&](const wchar_t* kind) {
            return ReadBitmapPixels(nullptr, scratch_.Path(L"ui\\icons\\") + stem + kind + L".bmp");
        };
        const TBitmapPixels images = file(L"i");
        const TBitmapPixels masks = file(L"a");
        const TBitmapPixels inverse = file(L"b");
        for (const TBitmapPixels* pixels : {&images, &masks, &inverse}) {
            EXPECT_EQ(pixels->Width, 9 * height);
            EXPECT_EQ(pixels->Height, height);
        }
        const TBitmapPixels imageStrip = ReadBitmapPixels(GetModuleHandleW(nullptr), stem + L"I");
        const TBitmapPixels maskStrip = ReadBitmapPixels(GetModuleHandleW(nullptr), stem + L"A");
        ASSERT_FALSE(maskStrip.Colors.empty());
        EXPECT_EQ(images.Colors, imageStrip.Colors);
        EXPECT_EQ(masks.Colors, maskStrip.Colors);
        ASSERT_EQ(inverse.Colors.size(), masks.Colors.size());
        for (std::size_t i = 0; i < masks.Colors.size(); ++i) {
            ASSERT_EQ(inverse.Colors[i], ~masks.Colors[i] & 0xFFFFFF) << "pixel " << i;
        }
    }
}

} // namespace
