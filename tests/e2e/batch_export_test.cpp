/*
 * Runs the program from its command line on sample files and checks exit code, console text, log
 * and the files written. The fixture gives each test its own copies in a folder with a difficult
 * name, so paths are quoted and pass through the program as Unicode. Pictures are judged by their
 * headers and not by their pixels. The last test also has to act while the program runs, because a
 * message box holds it up.
 */
#include <windows.h>

#include "picture_headers.h"
#include "program_run.h"
#include "support/scratch_folder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Code page 1252 lacks the Cyrillic letters and 1251 lacks the "Ü", so a name squeezed through
// either one would no longer match the file on disk.
constexpr wchar_t UnicodeFolder[] = L"Lampen Übersicht ЖЁ";

bool Contains(const std::wstring& text, std::wstring_view part) {
    return text.find(part) != std::wstring::npos;
}

// Samples copied into a folder whose name has blanks and letters from outside the code page.
class BatchExport : public testing::Test {
protected:
    void SetUp() override {
        // The trailing backslash lets In() simply append a name. The scratch folder itself is
        // addressed by relative paths, which is why the folder's name is put in front again below.
        folder_ = scratch_.MakeFolder(UnicodeFolder) + L"\\";
        for (const wchar_t* name : {L"street_light.ies", L"panel.ldt", L"downlight.ies", L"flood_type_b.ies"}) {
            scratch_.Write(std::wstring(UnicodeFolder) + L"\\" + name, FileBytes(SamplePath(name)));
        }
    }

    std::wstring In(std::wstring_view name) const { return folder_ + std::wstring(name); }

    TScratchFolder scratch_;
    std::wstring folder_;
};

TEST_F(BatchExport, DiagramInEachPictureFormat) {
    // Each extension is three ASCII letters, which is what the conversion of format to a narrow
    // string further down relies on.
    for (const wchar_t* format : {L"png", L"bmp", L"jpg", L"emf"}) {
        SCOPED_TRACE(format);
        const std::wstring target = In(L"Straße ЖЁ.") + format;
        const TProgramRun run =
            RunCandorix(L"-e " + Quoted(In(L"street_light.ies")) + L" " + Quoted(target) + L" -dim 200");
        ASSERT_TRUE(run.Finished);
        EXPECT_FALSE(run.LeakReported);
        EXPECT_EQ(run.ExitCode, 0u) << run.Output;
        EXPECT_TRUE(Contains(run.Text(), L"Completed successfully!")) << run.Output;
        EXPECT_TRUE(Contains(run.Text(), L"<< " + In(L"street_light.ies"))) << "names go out as UTF-8";
        const TPictureHeader header = ReadPictureHeader(FileBytes(target));
        EXPECT_EQ(header.Format, std::string(format, format + 3));
        // A metafile is a list of drawing commands, so the size in pixels is compared for the
        // other formats only.
        if (header.Format != "emf") {
            EXPECT_EQ(header.Width, 200);
            EXPECT_EQ(header.Height, 200);
        }
    }
}

// The light render with every option it takes; the PNG has 16 bits a channel.
TEST_F(BatchExport, RenderInEachPictureFormat) {
    for (const wchar_t* format : {L"png", L"bmp", L"jpg"}) {
        SCOPED_TRACE(format);
        const std::wstring target = In(L"Licht ЖЁ.") + format;
        // Gives the size as 120, which has to come back as both width and height; "2,5" has a
        // decimal comma.
        const TProgramRun run = RunCandorix(L"-r -e " + Quoted(In(L"panel.ldt")) + L" " + Quoted(target) +
                                            L" -d 120 -mc 255 200 100 -ds 20 -bm 2,5 -o 5 +7");
        ASSERT_TRUE(run.Finished);
        EXPECT_FALSE(run.LeakReported);
        EXPECT_EQ(run.ExitCode, 0u) << run.Output;
        EXPECT_TRUE(Contains(run.Text(), L"[ Export render to image (" + std::wstring(format) + L") ]"));
        const std::string bytes = FileBytes(target);
        const TPictureHeader header = ReadPictureHeader(bytes);
        EXPECT_EQ(header.Format, std::string(format, format + 3));
        EXPECT_EQ(header.Width, 120);
        EXPECT_EQ(header.Height, 120);
        if (header.Format == "png") {
            // The PNG signature takes 8 bytes, the length and type of the first chunk 8 more, and
            // width and height 4 each, so the bit depth is at offset 24.
            EXPECT_EQ(bytes[24], 16) << "bit depth";
        }
    }
}

TEST_F(BatchExport, ExitCodesAndResultLines) {
    struct TCase {
        std::wstring Arguments;
        DWORD ExitCode;
        std::wstring Line;
    };
    const std::wstring street = Quoted(In(L"street_light.ies"));
    // A warning still exits with 0, as the file is written, whereas a skipped export exits with 1
    // like a failed one. The two downlight cases differ in -fa, with which the warning about
    // absolute photometry gives way to plain success. Targets without a folder are meant to land
    // beside their source.
    const TCase cases[] = {
        {L"-e " + Quoted(In(L"panel.ldt")) + L" " + Quoted(In(L"panel out.ies")), 0,
         L"\r\nCompleted successfully!\r\n"},
        {L"-e " + Quoted(In(L"downlight.ies")) + L" down.ldt", 0,
         L"\r\n!Warning! LDT file format doesn't support absolute photometry (-1 lm).\r\n"},
        {L"-fa -e " + Quoted(In(L"downlight.ies")) + L" fixed.ldt", 0, L"\r\nCompleted successfully!\r\n"},
        {L"-e " + street + L" again.ies", 1, L"\r\n!Skipped! Export to the same file format.\r\n"},
        {L"-e " + Quoted(In(L"none.ies")) + L" none.png", 1, L"\r\nThe source file doesn't exist.\r\n"},
        {L"-e " + street + L" street.gif", 1, L"\r\nCommand line error: <street.gif> bad parameter. "},
        {L"-r -e " + Quoted(In(L"panel.ldt")) + L" render.emf", 1,
         L"\r\n!Failed! Export failed: a light render cannot be saved as EMF\r\n"},
        {L"-r -e " + Quoted(In(L"flood_type_b.ies")) + L" render.png", 1,
         L"\r\n!Skipped! TypeB, but TypeC is supported only for rendering\r\n"},
        {street + L" -p", 1, L"Command line error: <" + In(L"street_light.ies") + L"> parameter found"},
        {L"-dim 70000 -p", 1, L"Command line error: <70000> bad parameter. \r\n\r\n-dim|-d <dimensions>\r\n"},
        {L"-p", 0, L"Candorix 3.6 \r\n"},
        {L"-3ds " + Quoted(folder_), 1, L"\r\nBad 3ds Max folder\r\n"},
    };
    for (const TCase& test : cases) {
        SCOPED_TRACE(test.Arguments);
        const TProgramRun run = RunCandorix(test.Arguments);
        ASSERT_TRUE(run.Finished);
        EXPECT_FALSE(run.LeakReported);
        EXPECT_EQ(run.ExitCode, test.ExitCode);
        EXPECT_TRUE(Contains(run.Text(), test.Line)) << run.Output;
    }
    // Made after all the runs: the export given as a bare "fixed.ldt" must be in the source's
    // folder, and the skipped one must have left no file.
    EXPECT_TRUE(scratch_.Has(std::wstring(UnicodeFolder) + L"\\panel out.ies"));
    EXPECT_TRUE(scratch_.Has(std::wstring(UnicodeFolder) + L"\\fixed.ldt"));
    EXPECT_FALSE(scratch_.Has(std::wstring(UnicodeFolder) + L"\\again.ies"));
}

// With a file as its output the program writes there and waits for nothing, even when asked to prompt.
TEST_F(BatchExport, HelpAndPromptOnARedirectedOutput) {
    // A program that waited for a key would still be running at the limit given here, so Finished
    // is the real test.
    TProgramRun run = RunCandorix(L"-?", 30000);
    ASSERT_TRUE(run.Finished) << "no wait for Enter";
    EXPECT_EQ(run.ExitCode, 0u);
    EXPECT_TRUE(run.Output.starts_with("Candorix 3.6\t\t24/October/2017\r\n")) << run.Output.substr(0, 80);
    EXPECT_TRUE(run.Output.ends_with("thus, the default <pbinvalue> = 00111\r\n\r\n\r\n"));
    // In CR LF text a blank line is "\r\n\r\n", so two LFs side by side can only come from bare
    // ones.
    EXPECT_EQ(run.Output.find("\n\n"), std::string::npos) << "CR LF throughout";
    EXPECT_EQ(run.Output.find("Press Enter"), std::string::npos);

    run = RunCandorix(L"-prompt -e " + Quoted(In(L"panel.ldt")) + L" prompted.ies", 30000);
    ASSERT_TRUE(run.Finished);
    EXPECT_EQ(run.ExitCode, 0u);
    EXPECT_EQ(run.Output.find("Press Enter"), std::string::npos);
}

TEST_F(BatchExport, NoConsoleStillWritesTheLog) {
    const std::wstring log = In(L"журнал.log");
    const TProgramRun run =
        RunCandorix(L"-e " + Quoted(In(L"panel.ldt")) + L" quiet.ies -nc -log " + Quoted(log), 30000);
    ASSERT_TRUE(run.Finished);
    EXPECT_EQ(run.ExitCode, 0u);
    // The console gets nothing at all, and the log below still has the complete result lines.
    EXPECT_EQ(run.Output, "");
    const std::wstring text = Utf16FileText(FileBytes(log));
    EXPECT_TRUE(Contains(text, L"\r\nCompleted successfully!\r\n")) << text;
    EXPECT_TRUE(Contains(text, L"<< " + In(L"panel.ldt") + L"\r\n"));
}

TEST_F(BatchExport, LogIsUtf16WithCrLfAndKeptWithNoClearLog) {
    const std::wstring log = In(L"run log.txt");
    // The source and target formats are the same, so each run is skipped and writes the same short
    // log, which makes the sizes comparable.
    const std::wstring arguments = L"-e " + Quoted(In(L"street_light.ies")) + L" a.ies -log " + Quoted(log);
    ASSERT_TRUE(RunCandorix(arguments).Finished);
    const std::string first = FileBytes(log);
    ASSERT_FALSE(first.empty());
    EXPECT_FALSE(first.starts_with("\xFF\xFE")) << "no byte-order mark";
    const std::wstring text = Utf16FileText(first);
    EXPECT_TRUE(Contains(text, L"\r\n!Skipped! Export to the same file format.\r\n")) << text;
    // Looks both ways, because a check of LF alone would miss a CR that stands by itself.
    for (std::size_t at = 0; at < text.size(); ++at) {
        if (text[at] == L'\n') {
            ASSERT_TRUE(at > 0 && text[at - 1] == L'\r') << "a lone LF at " << at;
        } else if (text[at] == L'\r') {
            ASSERT_TRUE(at + 1 < text.size() && text[at + 1] == L'\n') << "a lone CR at " << at;
        }
    }
    // With -ncl the new log follows the old one.
    ASSERT_TRUE(RunCandorix(arguments + L" -ncl").Finished);
    const std::string second = FileBytes(log);
    ASSERT_GT(second.size(), first.size());
    EXPECT_EQ(second.substr(0, first.size()), first);
    // Cuts by bytes at the end of the first log, where the second run's part has to begin with a
    // line of 41 underscores.
    EXPECT_TRUE(Utf16FileText(second.substr(first.size())).starts_with(std::wstring(41, L'_') + L"\r\n\r\n\r\n"));

    // Without -ncl the file is replaced, so it shrinks back to the length of a single run.
    ASSERT_TRUE(RunCandorix(arguments).Finished);
    EXPECT_EQ(FileBytes(log).size(), first.size()) << "replaced again";
}

// The starts that belong to the desktop end at once in this build, quietly.
// The names of the windows of another process, by asking each of them.
std::vector<std::wstring> WindowTexts(HWND window) {
    std::vector<std::wstring> texts;
    // The callback cannot capture anything if it is to be passed as a plain function pointer, so
    // the list travels through the LPARAM.
    EnumChildWindows(
        window,
        [](HWND child, LPARAM found) {
            wchar_t text[1024] = {};
            DWORD_PTR ignored = 0;
            // GetWindowTextW does not fetch the text of a control in another process, so the
            // message is sent directly. After 2 seconds, or if the window hangs, it is given up
            // and an empty text goes into the list.
            SendMessageTimeoutW(child, WM_GETTEXT, 1024, reinterpret_cast<LPARAM>(text), SMTO_ABORTIFHUNG, 2000,
                                &ignored);
            reinterpret_cast<std::vector<std::wstring>*>(found)->push_back(text);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&texts));
    return texts;
}

TEST_F(BatchExport, DebugShowsTheOutcomeInABox) {
    std::wstring shown;
    // The function is called while the program is running. The box stops the program until it is
    // closed, so the texts are gathered first and then WM_CLOSE is posted, without which the run
    // could not finish. If the box is seen more than once the texts pile up, which does no harm to
    // a search for a part.
    const TProgramRun run = RunCandorix(L"-debug -e " + Quoted(In(L"street_light.ies")) + L" same.ies", 60000, {}, [&] {
        if (const HWND box = FindWindowW(nullptr, L"Candorix Dbg Helper")) {
            for (const std::wstring& text : WindowTexts(box)) {
                shown += text + L"\n";
            }
            PostMessageW(box, WM_CLOSE, 0, 0);
        }
    });
    ASSERT_TRUE(run.Finished);
    EXPECT_EQ(run.ExitCode, 1u);
    EXPECT_TRUE(Contains(shown, L"To enable logging, launch Candorix with '-log|-l <logfile>'.")) << shown;
    EXPECT_TRUE(Contains(run.Text(), L"Active options and flags:\r\n\r\n-export\r\n    <source file> = "));
}

} // namespace
