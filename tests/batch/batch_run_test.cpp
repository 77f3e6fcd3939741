/*
 * Runs whole batch jobs inside the test process and checks what they leave behind: exit code,
 * outcome counts, result text, log and files on disk. RunBatch turns an argument list into a
 * command line, parses it, runs the job and hands back the exit code together with the job, whose
 * Outcome is filled by then. Most tests put lamp files into a scratch folder first and look into
 * it again afterwards. The long-run test also cancels a run from a second thread, and the last
 * test builds a job by hand and checks the text of the debug box.
 */
#include <windows.h>

#include "batch/batch_log.h"
#include "batch/batch_run.h"
#include "batch/command_line.h"
#include "batch/export_workers.h"
#include "core/photometric_loader.h"
#include "core/win/handle.h"
#include "pictures/diagram_files.h"
#include "support/scratch_folder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <thread>
#include <vector>

namespace {

// The exit code starts at -1, which is neither the 0 nor the 1 that the tests expect from a
// finished run.
struct TRun {
    int ExitCode = -1;
    Tbatchfile Job;
};

// The batch run in this process, without a console.
TRun RunBatch(std::vector<std::wstring> arguments) {
    // Argument 0 is the program itself, as in a real process, so the options start at index 1.
    arguments.insert(arguments.begin(), L"Candorix.exe");
    std::wstring line;
    for (const std::wstring& argument : arguments) {
        // Quoting keeps paths with spaces together. Nothing is escaped here, so an argument that
        // holds a quote or ends in a backslash would not split back from this line into the same
        // text.
        line += L"\"" + argument + L"\" ";
    }
    TcmdParser parser(line, arguments);
    TRun run;
    run.ExitCode = RunBatchJob(parser);
    // The job is taken after the run, because RunBatchJob reports its result, counts and log
    // through the parser's job.
    run.Job = parser.Job();
    return run;
}

bool Contains(const std::wstring& text, std::wstring_view part) {
    return text.find(part) != std::wstring::npos;
}

// gtest builds a new fixture object for every test, so scratch_ is not shared between tests.
class BatchRun : public testing::Test {
protected:
    TScratchFolder scratch_;
};

TEST_F(BatchRun, MissingSourceIsCountedButNotListed) {
    const TRun run = RunBatch({L"-e", scratch_.Path(L"none.ies"), scratch_.Path(L"none.ldt")});
    EXPECT_EQ(run.ExitCode, 1);
    EXPECT_EQ(run.Job.Outcome.Result, L"The source file doesn't exist.");
    // A single export counts the missing file without a log line for it. In the folder run further
    // down, the number of !Skipped! lines equals the count.
    EXPECT_EQ(run.Job.Outcome.Skipped, 1);
    EXPECT_FALSE(Contains(run.Job.Outcome.Log, L"!Skipped!"));
}

TEST_F(BatchRun, OneFileOutcomes) {
    // An empty Line leaves the log text unchecked. Written tells whether the target must exist
    // after the run.
    struct TCase {
        std::vector<std::wstring> Options;
        std::wstring Sample;
        std::wstring Target;
        int ExitCode;
        std::wstring Line;
        std::wstring Result;
        bool Written;
    };
    // The pairs belong together. downlight.ies to LDT warns but still exits with 0 and writes the
    // file, and -fixabs removes the warning. flood_type_b.ies converts to LDT but is skipped for a
    // render. Skipped and failed single exports both exit with 1 and write nothing.
    const TCase cases[] = {
        {{}, L"street_light.ies", L"out.ies", 1, L"!Skipped! Export to the same file format.\r", L"", false},
        {{}, L"panel.ldt", L"out.ldt", 1, L"!Skipped! Export to the same file format.\r", L"", false},
        {{},
         L"downlight.ies",
         L"out.ldt",
         0,
         L"!Warning! LDT file format doesn't support absolute photometry (-1 lm).\r",
         L"LDT file format doesn't support absolute photometry (-1 lm).",
         true},
        {{L"-fixabs"}, L"downlight.ies", L"out.ldt", 0, L"", L"Completed successfully!", true},
        {{}, L"panel.ldt", L"out.ies", 0, L"", L"Completed successfully!", true},
        {{}, L"flood_type_b.ies", L"out.ldt", 0, L"", L"Completed successfully!", true},
        {{L"-render"},
         L"flood_type_b.ies",
         L"out.png",
         1,
         L"!Skipped! TypeB, but TypeC is supported only for rendering\r",
         L"",
         false},
        {{L"-render"},
         L"panel.ldt",
         L"out.emf",
         1,
         L"!Failed! Export failed: a light render cannot be saved as EMF\r",
         L"Export error",
         false},
    };
    for (const TCase& test : cases) {
        SCOPED_TRACE(test.Sample + L" " + test.Target);
        // Each case has its own folder. Several cases share the target out.ldt, and a file left by
        // one would spoil the check of Written in another.
        const TScratchFolder folder;
        std::vector<std::wstring> arguments = test.Options;
        arguments.insert(arguments.end(), {L"-e", SamplePath(test.Sample), folder.Path(test.Target)});
        const TRun run = RunBatch(arguments);
        EXPECT_EQ(run.ExitCode, test.ExitCode);
        EXPECT_EQ(run.Job.Outcome.Result, test.Result);
        if (!test.Line.empty()) {
            EXPECT_TRUE(Contains(run.Job.Outcome.Log, test.Line)) << run.Job.Outcome.Log;
        }
        // This holds for the cases without an expected line too: a run that logs a failure must
        // not exit with 0.
        EXPECT_FALSE(Contains(run.Job.Outcome.Log, L"!Failed") && test.ExitCode == 0);
        EXPECT_EQ(folder.Has(test.Target), test.Written);
    }
}

TEST_F(BatchRun, FolderRunPassesOverOtherEntries) {
    const std::wstring in = scratch_.MakeFolder(L"in");
    for (const wchar_t* name : {L"street_light.ies", L"panel.ldt"}) {
        scratch_.Write(std::wstring(L"in\\") + name, FileBytes(SamplePath(name)));
    }
    // The text breaks off inside the line after TILT. Such a file counts as skipped, not as
    // failed, so the run can still exit with 0.
    scratch_.Write(L"in\\broken.ies", "IESNA:LM-63-2002\r\nTILT=NONE\r\n1 1000");
    scratch_.Write(L"in\\notes.txt", "not a lamp");
    scratch_.MakeFolder(L"in\\ies");
    // A folder that is named like a lamp file must not be taken for one.
    scratch_.MakeFolder(L"in\\lamps.ies");
    const std::wstring out = scratch_.MakeFolder(L"out");

    TRun run = RunBatch({L"-f", in, out, L"ldt"});
    EXPECT_EQ(run.ExitCode, 0) << "a skipped file leaves the run a success";
    // The three are street_light.ies, panel.ldt and broken.ies. Only street_light is converted:
    // panel is in the target format already and broken cannot be read. The text file and the two
    // folders are not counted.
    EXPECT_EQ(run.Job.Outcome.Result, L"3 file(s) processed (0 failed, 2 skipped, 0 warnings).");
    EXPECT_TRUE(Contains(run.Job.Outcome.Log, L"!Skipped! Export to the same file format.\r"));
    EXPECT_TRUE(scratch_.Has(L"out\\street_light.ldt"));
    EXPECT_FALSE(scratch_.Has(L"out\\broken.ldt"));

    // The star in the destination stands for the source's name without its extension, so panel
    // becomes _panelr. The two files that match here are street_light.ies and broken.ies.
    run = RunBatch({L"-f", in + L"\\*.ies", out + L"\\_*r", L"ies"});
    EXPECT_EQ(run.Job.Outcome.Processed, 2) << "only the IES files";
    EXPECT_FALSE(scratch_.Has(L"out\\_street_lightr.ies")) << "IES to IES stays skipped";

    run = RunBatch({L"-f", in + L"\\*.ldt", out + L"\\_*r", L"ies"});
    EXPECT_EQ(run.ExitCode, 0);
    // With nothing failed, skipped or warned about, the result is the short sentence without the
    // counts.
    EXPECT_EQ(run.Job.Outcome.Result, L"1 file(s) processed successfully.");
    EXPECT_TRUE(scratch_.Has(L"out\\_panelr.ies"));
}

TEST_F(BatchRun, FolderRunsThatFindNothing) {
    const std::wstring in = scratch_.MakeFolder(L"in");
    scratch_.Write(L"in\\notes.txt", "not a lamp");
    scratch_.MakeFolder(L"in\\ies");
    // The destination is an existing folder, so the empty search is what ends these runs, with and
    // without a file pattern.
    for (const std::wstring& source : {in, in + L"\\*.ldt"}) {
        const TRun run = RunBatch({L"-f", source, in, L"png"});
        EXPECT_EQ(run.ExitCode, 1);
        EXPECT_EQ(run.Job.Outcome.Result, L"No files found.");
    }
    TRun run = RunBatch({L"-f", scratch_.Path(L"none\\*.ies"), in, L"png"});
    EXPECT_EQ(run.ExitCode, 1);
    EXPECT_EQ(run.Job.Outcome.Result, L"Source folder doesn't exist.");
    run = RunBatch({L"-f", in, scratch_.Path(L"none\\*"), L"png"});
    // The source folder holds no lamp file either, yet the missing destination is what gets
    // reported. Unlike a missing source in a single export, it counts nothing as skipped.
    EXPECT_EQ(run.Job.Outcome.Result, L"Destination folder doesn't exist.");
    EXPECT_EQ(run.Job.Outcome.Skipped, 0);
}

TEST_F(BatchRun, CommandLineErrorsAndNoCommand) {
    TRun run = RunBatch({L"-e", L"a.ies", L"b.gif"});
    EXPECT_EQ(run.ExitCode, 1);
    EXPECT_EQ(run.Job.Outcome.ErrorText, L"Command line error: <b.gif> bad parameter. \r");
    // The log shows the help row of the option that failed, with the value already read for it
    // filled in.
    EXPECT_TRUE(Contains(run.Job.Outcome.Log, L"\r-export|-e <source file> <dest file>\r\r\t<source file> = a.ies"));

    run = RunBatch({L"-ds", L"0"});
    EXPECT_EQ(run.Job.Outcome.ErrorText, L"Command line error: <0> bad parameter. Correct range is [1-100]\r");

    // Options without a command are no error: the run exits with 0 and logs nothing.
    run = RunBatch({L"-p", L"-labels"});
    EXPECT_EQ(run.ExitCode, 0);
    EXPECT_EQ(run.Job.Outcome.Log, L"");
}

TEST_F(BatchRun, AssociationSetOutOfRangeTouchesNothing) {
    // The three values after -resp are window, message and id. The id 99 is overwritten with 15
    // when the association set is refused.
    const TRun run = RunBatch({L"-reg", L"7", L"-resp", L"0", L"2012", L"99"});
    EXPECT_EQ(run.ExitCode, 1);
    EXPECT_EQ(run.Job.Outcome.Result, L"incorrect parameter, out range");
    EXPECT_EQ(run.Job.ResponseWParam, 15) << "the code replaces the id";
    EXPECT_EQ(run.Job.Outcome.Log, L"");
}

// The log file holds two-byte characters. The division drops an odd last byte, so 5 bytes give 2
// characters.
std::wstring LogOf(const std::string& bytes) {
    return std::wstring(reinterpret_cast<const wchar_t*>(bytes.data()), bytes.size() / sizeof(wchar_t));
}

TEST_F(BatchRun, LogFileIsKeptOrReplaced) {
    const std::string foreign = "another program's log \xFF\x00\x01";
    const std::wstring log = scratch_.Write(L"run.log", foreign);
    // -ncl is what keeps the old content. The same command without it, further down, replaces the
    // file.
    const std::vector<std::wstring> keep = {L"-p", L"-log", log, L"-ncl"};
    RunBatch(keep);
    std::string bytes = scratch_.Read(L"run.log");
    ASSERT_GT(bytes.size(), foreign.size());
    EXPECT_EQ(bytes.substr(0, foreign.size()), foreign);
    // The old text may have any length in bytes, so the new part is cut off as bytes first and
    // only then read as wide characters. Decoding the whole file could pair the wrong bytes.
    std::wstring added = LogOf(bytes.substr(foreign.size()));
    EXPECT_TRUE(added.starts_with(LogSeparator));
    // In memory the log ends its lines with a lone CR; the file gets CR LF.
    EXPECT_TRUE(Contains(added, L"\r\nCandorix 3.6 \r\n"));

    RunBatch(keep);
    EXPECT_GT(scratch_.Read(L"run.log").size(), bytes.size());

    RunBatch({L"-p", L"-log", log});
    bytes = scratch_.Read(L"run.log");
    // With the old bytes gone, the file consists of two-byte characters alone and its size must be
    // even.
    ASSERT_EQ(bytes.size() % 2, 0u);
    added = LogOf(bytes);
    // The bracket opens the time stamp. As it is the very first character, the file has no byte
    // order mark.
    EXPECT_EQ(added.front(), L'[') << "the old text is gone";
    EXPECT_FALSE(Contains(added, LogSeparator));
    EXPECT_TRUE(added.ends_with(L"\r\n\r\n"));
    EXPECT_FALSE(Contains(added, L"\n\n")) << "every line end is CR LF";
}

// The log's path is expanded only when it is relative; an absolute one on another drive stays whole.
TEST_F(BatchRun, LogPathOnAnotherDrive) {
    std::wstring build = L"Z:" CANDORIX_BUILD_DIR;
    // The path is compared as text below, so it needs the backslashes that the system uses for the
    // current directory.
    std::replace(build.begin(), build.end(), L'/', L'\\');
    wchar_t current[MAX_PATH] = {};
    GetCurrentDirectoryW(MAX_PATH, current);
    ASSERT_TRUE(SetCurrentDirectoryW(build.c_str()));
    const std::wstring log = scratch_.Path(L"other drive.log");
    // The test means something only while the scratch folder is on a drive other than the current
    // one.
    ASSERT_NE(towupper(log[0]), L'Z');
    const TRun absolute = RunBatch({L"-p", L"-l", log});
    const TRun relative = RunBatch({L"-p", L"-l", L"relative.log"});
    // The current directory belongs to the whole process, so it is put back before the results are
    // checked.
    SetCurrentDirectoryW(current);
    EXPECT_EQ(absolute.Job.LogFile, log);
    EXPECT_TRUE(scratch_.Has(L"other drive.log"));
    EXPECT_EQ(relative.Job.LogFile, build + L"\\relative.log");
    // The relative log lies in the build folder, outside the scratch folder, and has to be removed
    // by hand. The successful delete also proves that it was written there.
    EXPECT_TRUE(DeleteFileW(relative.Job.LogFile.c_str()));
}

// Counts matches that don't overlap, as the search goes on behind the whole match: "aa" is found
// twice in "aaaa". The part must not be empty, or the position would never move and the loop would
// not end.
int Occurrences(const std::wstring& text, std::wstring_view part) {
    int count = 0;
    for (std::size_t at = text.find(part); at != std::wstring::npos; at = text.find(part, at + part.size())) {
        ++count;
    }
    return count;
}

// The files of a folder by name, and whether each is a whole PNG file: its signature first and its end chunk last.
std::map<std::wstring, bool> WholePictures(const TScratchFolder& scratch, const std::wstring& folder) {
    std::map<std::wstring, bool> files;
    WIN32_FIND_DATAW entry{};
    const std::wstring pattern = scratch.Path(folder + L"\\*");
    const HANDLE search = FindFirstFileW(pattern.c_str(), &entry);
    // FindFirstFileW has already filled the first entry, so the body runs before FindNextFileW is
    // called. A folder that can't be searched gives an empty map.
    for (bool more = search != INVALID_HANDLE_VALUE; more; more = FindNextFileW(search, &entry)) {
        // This drops "." and "..", and also the folder that the long run places under a picture's
        // name.
        if ((entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0) {
            const std::string bytes = scratch.Read(folder + L"\\" + entry.cFileName);
            files[entry.cFileName] = bytes.starts_with("\x89PNG\r\n\x1a\n") && bytes.ends_with("IEND\xae\x42\x60\x82");
        }
    }
    if (search != INVALID_HANDLE_VALUE) {
        FindClose(search);
    }
    return files;
}

// A long run that meets failing files, or is cancelled, writes the picture of every other file it reached, whole,
// leaves no half-written file, and still writes its log.
TEST_F(BatchRun, ALongRunKeepsEveryOtherPictureThroughFailuresAndCancel) {
    constexpr int Files = 200;
    const std::wstring in = scratch_.MakeFolder(L"in");
    const std::string sample = FileBytes(SamplePath(L"direct_indirect.ies"));
    for (int i = 0; i < Files; ++i) {
        // Lamp 57 is cut after 200 bytes and becomes the one skipped file.
        scratch_.Write(L"in\\lamp " + std::to_wstring(i) + L".ies", i == 57 ? sample.substr(0, 200) : sample);
    }
    struct TCase {
        const wchar_t* Name;
        bool Cancel;
    };
    for (const TCase& test : {TCase{L"failures", false}, TCase{L"cancel", true}}) {
        SCOPED_TRACE(test.Name);
        const std::wstring name = test.Name;
        const std::wstring out = scratch_.MakeFolder(name);
        // A folder and a read-only file stand where two pictures go.
        scratch_.MakeFolder(name + L"\\lamp 123.png");
        const std::wstring readOnly = scratch_.Write(name + L"\\lamp 150.png", "kept");
        SetFileAttributesW(readOnly.c_str(), FILE_ATTRIBUTE_READONLY);

        // Cancels once some twenty pictures are in the folder, or gives up when the run has ended without them.
        const TKernelHandle ended(CreateEventW(nullptr, TRUE, FALSE, nullptr));
        std::thread canceller;
        if (test.Cancel) {
            // The watch is set before the run starts, so pictures written before the thread first
            // waits are noticed too.
            const HANDLE change = FindFirstChangeNotificationW(out.c_str(), FALSE, FILE_NOTIFY_CHANGE_FILE_NAME);
            ASSERT_NE(change, INVALID_HANDLE_VALUE);
            // The handle is captured by value because its variable ends with this block, while the
            // thread goes on. The other captures live until the join.
            canceller = std::thread([&, change] {
                const HANDLE events[] = {change, ended.Get()};
                // Index 0 is the change and index 1 the end of the run, so the loop goes on only
                // after a change. The count of 22 includes the read-only file that was there
                // before, which leaves 21 pictures from the run.
                while (WaitForMultipleObjects(2, events, FALSE, INFINITE) == WAIT_OBJECT_0 &&
                       WholePictures(scratch_, name).size() < 22) {
                    // The handle must be armed again before the next wait.
                    FindNextChangeNotification(change);
                }
                CancelFolderRun();
                FindCloseChangeNotification(change);
            });
        }
        const std::wstring log = scratch_.Path(name + L".log");
        const TRun run = RunBatch({L"-f", in, out, L"png", L"-log", log});
        // Wakes a canceller that never saw enough pictures; without this the join could wait for
        // ever. The event is reset by hand only, so it also works when the thread isn't waiting
        // yet.
        SetEvent(ended.Get());
        if (canceller.joinable()) {
            canceller.join();
        }
        const TbatchDbg& outcome = run.Job.Outcome;
        EXPECT_EQ(run.ExitCode, 1);
        const std::map<std::wstring, bool> pictures = WholePictures(scratch_, name);
        int whole = 0;
        for (const auto& [file, complete] : pictures) {
            // Any other incomplete file would be a half-written picture. The read-only file holds
            // just the text "kept" and is no PNG.
            EXPECT_TRUE(complete || file == L"lamp 150.png") << file;
            whole += complete ? 1 : 0;
        }
        EXPECT_EQ(scratch_.Read(name + L"\\lamp 150.png"), "kept");
        const std::wstring logText = LogOf(scratch_.Read(name + L".log"));
        if (test.Cancel) {
            EXPECT_LT(outcome.Processed, Files);
            EXPECT_TRUE(outcome.Result.ends_with(L"\rCancelled by user.")) << outcome.Result;
            EXPECT_TRUE(Contains(logText, L"Cancelled by user.")) << logText;
        } else {
            // The two failures are lamps 123 and 150, whose targets are blocked; the skipped one
            // is lamp 57.
            EXPECT_EQ(outcome.Result, L"200 file(s) processed (2 failed, 1 skipped, 0 warnings).");
            EXPECT_TRUE(Contains(logText, L"200 file(s) processed"));
            EXPECT_EQ(whole, Files - 3);
            // A picture drawn ahead on the run's other thread is the one that the saver draws for one file.
            TiesData data = CreateIesData(L"lamp 0.ies");
            LoadPhotometricText(data, "lamp 0.ies", sample, false);
            TResultPair saved;
            const std::wstring alone = scratch_.Path(L"alone.png");
            // The run had no -dim, so its pictures have the default size of 300 by 300. The
            // comparison is byte for byte and needs the same size and options here.
            SavePicturePng(alone, 300, 300, data.Ies, BatchDiagramOptions(run.Job, data.Ies), saved);
            EXPECT_EQ(scratch_.Read(name + L"\\lamp 0.png"), FileBytes(alone));
        }
        // Every file that the run reached and that did not fail has its picture; nothing else is in the folder.
        EXPECT_EQ(whole, outcome.Processed - outcome.Failed - outcome.Skipped);
        // The extra file is the read-only one. In the run without cancel that makes 197 pictures
        // and 198 files, as the folder named lamp 123.png is not counted.
        EXPECT_EQ(pictures.size(), static_cast<std::size_t>(whole) + 1);
        EXPECT_EQ(Occurrences(logText, L"!Failed! "), outcome.Failed);
        EXPECT_EQ(Occurrences(logText, L"!Skipped! "), outcome.Skipped);
        // Windows refuses to delete a read-only file, so the attribute has to go before the folder
        // can be cleaned up.
        SetFileAttributesW(readOnly.c_str(), FILE_ATTRIBUTE_NORMAL);
    }
}

TEST(BatchDebugBox, Text) {
    Tbatchfile job;
    job.Outcome.ParseOk = true;
    job.Outcome.Result = L"1 file(s) processed (0 failed, 1 skipped, 0 warnings).";
    job.Outcome.Skipped = 1;
    EXPECT_EQ(DebugBoxText(job, L"cmd", 0, L""),
              L"1 file(s) processed (0 failed, 1 skipped, 0 warnings).\r\rTo enable logging, launch Candorix with "
              L"'-log|-l <logfile>'.\rSee readme for more information.");
    // With the log option in the set, the hint on how to turn logging on gives way to a pointer to
    // the log. The substr cuts off the result text, which stays in front.
    job.Options = 1u << RowLog;
    EXPECT_EQ(DebugBoxText(job, L"cmd", 0, L"").substr(job.Outcome.Result.size()),
              L"\r\rSee log for more information.");
    EXPECT_TRUE(
        DebugBoxText(job, L"cmd", ERROR_ACCESS_DENIED, L"Console error ALC: x").ends_with(L"\r\rConsole error ALC: x"));
    job.Outcome.ParseOk = false;
    job.Outcome.ErrorText = L"Command line error";
    job.Outcome.Skipped = 0;
    // After a failed parse the box starts with the command line instead of a result. The 23
    // characters are 3 for "cmd", 2 line ends and 18 for the error text.
    EXPECT_EQ(DebugBoxText(job, L"cmd", 0, L"").substr(0, 23), L"cmd\r\rCommand line error");
}

} // namespace
