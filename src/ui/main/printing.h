#pragma once

#include <windows.h>

#include "core/photometry.h"
#include "pictures/compute/diagram_geometry.h"
#include "pictures/diagram_options.h"

#include <string>
#include <vector>

struct TMainParts;

// Header line n (1 to 5) of a printed sheet from a file's information lines; empty for any other n and when the
// information line is empty.
std::string PrintHeaderLine(const std::vector<std::string>& info, int n);

// Where a sheet puts things: the diagram square's side, the header font's height (negative, a character height in
// printer pixels) and the picture scale, which draws a reference length L as L x Side / 380 pixels.
struct TPrintLayout {
    int Side = 0;
    int FontHeight = -1;
    TPictureScale Scale;
};

// The largest square that the page allows, made smaller when five header lines would not fit below it.
// `fontHeight` is the window's font height, negative.
TPrintLayout PrintLayout(int width, int height, int fontHeight);

// Everything that one sheet shows.
struct TPrintSheet {
    const tIES* Ies = nullptr;
    const TQuickDrawOptions* Options = nullptr;
    int PlaneIndex = 0;
    int FontHeight = -11;
    std::vector<std::string> Info;
};

// Draws one sheet into a page rectangle of a printer DC: the diagram square with its background from the top left
// corner, and the non-empty header lines from the square's bottom edge on.
void PrintPage(HDC dc, const RECT& page, const TPrintSheet& sheet);

// Printing the diagram of the current file: the strip's Print button and the list's "Print..." item.
class TPrinting {
public:
    explicit TPrinting(TMainParts& parts);
    ~TPrinting();
    TPrinting(const TPrinting&) = delete;
    TPrinting& operator=(const TPrinting&) = delete;

    // Asks for a printer and prints one sheet; a path forwarded by a second start waits until the job has ended.
    void SpeedButtonPrintClick();
    // The popup item and Ctrl+P: the button goes down first, as when clicked.
    void PrintClick();

    // The current file's sheet, with the header lines of the file whose diagram is shown.
    TPrintSheet CurrentSheet() const;
    // One job on a printer DC, titled with the current file's full path; false when the printer refused the job.
    bool PrintTo(HDC printer) const;

private:
    TMainParts& parts_;
};
