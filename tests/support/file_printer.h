#pragma once

#include <windows.h>

#include <string>

// A printer of the test's own, made the default one, that writes its jobs as PostScript into a file. It is removed
// again at the end, and one left over by an earlier run is replaced.
class TFilePrinter {
public:
    TFilePrinter(const std::string& ppd, const std::wstring& outputPath);
    ~TFilePrinter();
    TFilePrinter(const TFilePrinter&) = delete;
    TFilePrinter& operator=(const TFilePrinter&) = delete;

    bool Ok = false;

private:
    static void Remove();
};

// The description of a plain A4 PostScript printer at 300 dpi.
inline constexpr char TestPpd[] = "*PPD-Adobe: \"4.3\"\n"
                                  "*FormatVersion: \"4.3\"\n"
                                  "*LanguageVersion: English\n"
                                  "*ModelName: \"Candorix Test\"\n"
                                  "*NickName: \"Candorix Test\"\n"
                                  "*DefaultResolution: 300dpi\n"
                                  "*DefaultPageSize: A4\n"
                                  "*PageSize A4/A4: \"<</PageSize[595 842]>>setpagedevice\"\n"
                                  "*DefaultImageableArea: A4\n"
                                  "*ImageableArea A4/A4: \"0 0 595 842\"\n"
                                  "*DefaultPaperDimension: A4\n"
                                  "*PaperDimension A4/A4: \"595 842\"\n";

// The text of a PostScript job, which shows every character as a named glyph: letters, digits, spaces, hyphens and a
// few marks by their names, and anything else as "?".
std::string PrintedText(const std::string& job);

// The system's print dialog of a thread, or of any thread when it is 0; null while there is none.
HWND FindPrintDialog(DWORD thread = 0);
// Presses the print dialog's OK; false while there is no dialog. A press that comes before the dialog listens is
// lost, so the caller presses again until the dialog has gone.
bool AcceptPrintDialog(DWORD thread = 0);
