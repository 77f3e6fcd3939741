// A diagram printed from the real program's list menu to a printer that writes its jobs into a file.

#include <windows.h>

#include "desktop_fixture.h"
#include "support/file_printer.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST_F(Desktop, PrintsTheCurrentFileFromTheListMenuOnAPageWithItsHeaderLines) {
    const std::wstring output = scratch_.Path(L"job.ps");
    const TFilePrinter printer(TestPpd, output);
    ASSERT_TRUE(printer.Ok) << "the test printer could not be added: " << GetLastError();

    const std::wstring file = lamps_ + L"downlight.ies";
    const auto jobEnded = [&] { return FileBytes(output).find("%%EOF") != std::string::npos; };
    TScript script;
    script.Then([&] { return CaptionIs(file); },
                [&] {
                    const HWND list = FindChildOfClass(FindMainWindow(), WC_LISTVIEWW);
                    PressKey(list, VK_APPS);
                    // For one file the menu starts with Open, Open with Notepad and Print.
                    const HWND window = FindMainWindow();
                    for (int step = 0; step < 3; ++step) {
                        PostMessageW(window, WM_KEYDOWN, VK_DOWN, 1);
                    }
                    PostMessageW(window, WM_KEYDOWN, VK_RETURN, 1);
                },
                "the file");
    script.Then([] { return AcceptPrintDialog(); }, {}, "the print dialog");
    // A press that came before the dialog listened is made again.
    script.Then([] { return !AcceptPrintDialog(); }, {}, "the print dialog closed");
    script.Then(jobEnded, {}, "the end of the job");
    ExpectCleanEnd(Run(Quoted(file), script));

    const std::string job = FileBytes(output);
    ASSERT_TRUE(job.starts_with("%!PS-Adobe")) << job.substr(0, 40);
    // The job's title is the file's full path, in the printer's code page.
    const std::size_t title = job.find("%%Title: ");
    ASSERT_NE(title, std::string::npos);
    const std::string titleLine = job.substr(title, job.find('\n', title) - title);
    EXPECT_TRUE(titleLine.starts_with("%%Title: " + Narrow(scratch_.Path()) + "Lampen ")) << titleLine;
    EXPECT_TRUE(titleLine.ends_with("\\downlight.ies")) << titleLine;
    EXPECT_NE(job.find("%%Pages: 1"), std::string::npos);
    EXPECT_NE(job.find("showpage"), std::string::npos);
    // The sample's header lines, in the order of the page.
    const std::string text = PrintedText(job);
    std::size_t from = 0;
    for (const char* line : {"Manufacturer: Halvern Lighting", "Luminaire catalog: HL-DR150-19-830",
                             "Luminaire: ORBA 150 recessed downlight, wide reflector", "Lamp catalog: HLM-R19-830",
                             "Lamp: LED module, 3000 K, CRI 80"}) {
        const std::size_t at = text.find(line, from);
        EXPECT_NE(at, std::string::npos) << line << " in " << text;
        from = at != std::string::npos ? at : from;
    }
}

} // namespace
