/*
 * Runs the program on a scratch folder, once per file mask, and checks its exit code, its printed
 * report and the files it leaves in the output folder. The fixture writes the inputs, RunCandorix
 * gives back the finished run, and Lines with ResultLineOf pick out what was printed for one file.
 * Inputs have to be in place before a run, since the report's file count is compared with them.
 */
#include <windows.h>

#include "program_run.h"
#include "support/scratch_folder.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace {

// Both paths need quoting for their spaces, and no single-byte Windows code page holds both Ü and
// Ж.
constexpr wchar_t In[] = L"Lampen Übersicht ЖЁ\\in";
constexpr wchar_t Out[] = L"Lampen Übersicht ЖЁ\\out put";

// Splits at CR LF and drops the breaks. Adjacent breaks give an empty line, which ResultLineOf
// relies on to recognise a success; text after the last break is left out.
std::vector<std::wstring> Lines(const std::wstring& text) {
    std::vector<std::wstring> lines;
    std::size_t at = 0;
    for (std::size_t end; (end = text.find(L"\r\n", at)) != std::wstring::npos; at = end + 2) {
        lines.push_back(text.substr(at, end - at));
    }
    return lines;
}

// The result line that the run printed for a file: the line after its name and its destination, empty when the
// export succeeded.
std::wstring ResultLineOf(const std::vector<std::wstring>& lines, const std::wstring& name) {
    // Adding to the index instead of subtracting from the size keeps the unsigned comparison right
    // for fewer than three lines.
    for (std::size_t at = 0; at + 2 < lines.size(); ++at) {
        if (lines[at].ends_with(L":\t" + name) && lines[at + 1].starts_with(L">\t")) {
            return lines[at + 2];
        }
    }
    // Must not be empty, or a file missing from the report would pass for a successful export.
    return L"(not listed)";
}

// GoogleTest builds a new fixture for each test, so the tests share no scratch folder object.
class FolderRun : public testing::Test {
protected:
    std::wstring Put(const std::wstring& name, std::string_view bytes) {
        return scratch_.Write(std::wstring(In) + L"\\" + name, bytes);
    }

    TScratchFolder scratch_;
};

// Each damaged file gets one line that says why, every good one is converted, and the other entries pass unseen.
TEST_F(FolderRun, DamagedFilesAmongGoodOnes) {
    const std::string street = FileBytes(SamplePath(L"street_light.ies"));
    const std::string panel = FileBytes(SamplePath(L"panel.ldt"));
    Put(L"street_light.ies", street);
    Put(L"Leuchte Ж.ies", FileBytes(SamplePath(L"direct_indirect.ies")));
    Put(L"panel.ldt", panel);
    Put(L"truncated.ies", street.substr(0, street.size() / 2));
    Put(L"truncated.ldt", panel.substr(0, panel.size() / 3));
    Put(L"empty.ies", "");
    Put(L"empty.ldt", "");
    // The fixed seed gives the same bytes on every run, so a failure can be repeated.
    std::mt19937 random(7);
    std::string binary(5000, '\0');
    for (char& byte : binary) {
        byte = static_cast<char>(random());
    }
    Put(L"binary.ies", binary);
    Put(L"binary.ldt", binary);
    Put(L"oversized.ies", std::string(30u << 20, '7'));
    Put(L"notes.txt", "not a lamp");
    scratch_.MakeFolder(std::wstring(In) + L"\\ies");
    // This folder's name fits the *.ldt mask; counting it would make the second pass report 5
    // files instead of 4.
    scratch_.MakeFolder(std::wstring(In) + L"\\more.ldt");
    scratch_.MakeFolder(Out);

    const std::wstring in = scratch_.Path(In);
    const std::wstring out = scratch_.Path(Out);
    // Names carry no extension: the input's comes from Mask, the output's from Format.
    struct TPass {
        std::wstring Mask;
        std::wstring Format;
        std::vector<std::wstring> Good;
        std::vector<std::wstring> Damaged;
    };
    const TPass passes[] = {
        {L"*.ies", L"ldt", {L"street_light", L"Leuchte Ж"}, {L"truncated", L"empty", L"binary", L"oversized"}},
        {L"*.ldt", L"ies", {L"panel"}, {L"truncated", L"empty", L"binary"}},
    };
    for (const TPass& pass : passes) {
        SCOPED_TRACE(pass.Mask);
        const TProgramRun run =
            RunCandorix(L"-f " + Quoted(in + L"\\" + pass.Mask) + L" " + Quoted(out) + L" " + pass.Format, 110000);
        ASSERT_TRUE(run.Finished);
        EXPECT_FALSE(run.LeakReported);
        EXPECT_EQ(run.ExitCode, 0u) << "damaged files are skipped, not failed";
        const std::vector<std::wstring> lines = Lines(run.Text());
        const std::wstring extension = pass.Mask.substr(1);
        for (const std::wstring& name : pass.Good) {
            EXPECT_EQ(ResultLineOf(lines, name + extension), L"") << name;
            EXPECT_TRUE(scratch_.Has(std::wstring(Out) + L"\\" + name + L"." + pass.Format)) << name;
        }
        for (const std::wstring& name : pass.Damaged) {
            const std::wstring line = ResultLineOf(lines, name + extension);
            // The prefix is 10 characters long, so more than 14 demands at least 5 characters of
            // reason after it.
            EXPECT_TRUE(line.starts_with(L"!Skipped! ") && line.size() > 14) << name << ": " << line;
            EXPECT_FALSE(scratch_.Has(std::wstring(Out) + L"\\" + name + L"." + pass.Format)) << name;
        }
        const std::size_t files = pass.Good.size() + pass.Damaged.size();
        // The leading line break pins the number to the start of its line. The first pass expects
        // 6 files with 4 skipped.
        EXPECT_NE(run.Text().find(L"\r\n" + std::to_wstring(files) + L" file(s) processed (0 failed, " +
                                  std::to_wstring(pass.Damaged.size()) + L" skipped, 0 warnings).\r\n"),
                  std::wstring::npos)
            << run.Output;
        EXPECT_EQ(run.Text().find(L"notes.txt"), std::wstring::npos);
        EXPECT_EQ(run.Text().find(L":\ties"), std::wstring::npos) << "the folder named ies is passed over";
    }
}

TEST_F(FolderRun, NameMaskAndNothingFound) {
    Put(L"123.ies", FileBytes(SamplePath(L"street_light.ies")));
    scratch_.MakeFolder(Out);
    const std::wstring in = scratch_.Path(In);
    TProgramRun run =
        RunCandorix(L"-f " + Quoted(in + L"\\*.ies") + L" " + Quoted(scratch_.Path(Out) + L"\\_*r") + L" ldt");
    ASSERT_TRUE(run.Finished);
    EXPECT_EQ(run.ExitCode, 0u);
    // The star in the output mask takes the input's base name: 123 with _*r gives _123r, and the
    // format adds .ldt.
    EXPECT_TRUE(scratch_.Has(std::wstring(Out) + L"\\_123r.ldt"));
    EXPECT_NE(run.Text().find(L"\r\n1 file(s) processed successfully.\r\n"), std::wstring::npos) << run.Output;

    // The input folder holds just 123.ies, so this mask matches nothing, which ends with code 1,
    // unlike skipped files.
    run = RunCandorix(L"-f " + Quoted(in + L"\\*.ldt") + L" " + Quoted(scratch_.Path(Out)) + L" ies");
    ASSERT_TRUE(run.Finished);
    EXPECT_EQ(run.ExitCode, 1u);
    EXPECT_NE(run.Text().find(L"\r\nNo files found.\r\n"), std::wstring::npos) << run.Output;
}

} // namespace
