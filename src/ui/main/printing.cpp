#include "ui/main/printing.h"

#include "controls/slider.h"
#include "core/win/shared_state.h"
#include "pictures/picture_background.h"
#include "pictures/polar_diagram.h"
#include "toolkit/dialogs.h"
#include "toolkit/gdi_handles.h"
#include "toolkit/speed_button.h"
#include "ui/main/main_state.h"
#include "ui/main/main_window.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

// Pictures are laid out for a square of this side; a printed one scales every length by its own side over it.
constexpr int ReferenceSide = 380;
constexpr int HeaderLines = 5;

struct THeaderRow {
    TInfoLine Line;
    const char* Label;
};

// The order of the printed lines, which is not that of the information lines.
constexpr THeaderRow HeaderRows[HeaderLines] = {
    {InfoManufacturer, "Manufacturer: "},
    {InfoLuminaireCatalog, "Luminaire catalog: "},
    {InfoLuminaire, "Luminaire: "},
    {InfoLampCatalog, "Lamp catalog: "},
    {InfoLamp, "Lamp: "},
};

// Puts the viewport origin back to the page's corner at the end of a scope.
class TViewportOrigin {
public:
    TViewportOrigin(HDC dc, int x, int y) : dc_(dc) { SetViewportOrgEx(dc_, x, y, nullptr); }
    ~TViewportOrigin() { SetViewportOrgEx(dc_, 0, 0, nullptr); }
    TViewportOrigin(const TViewportOrigin&) = delete;
    TViewportOrigin& operator=(const TViewportOrigin&) = delete;

private:
    HDC dc_;
};

// Ends the page and the job also when the drawing failed.
class TPrintJob {
public:
    TPrintJob(HDC dc, const std::wstring& title) : dc_(dc) {
        DOCINFOW document{sizeof(document)};
        document.lpszDocName = title.c_str();
        started_ = StartDocW(dc_, &document) > 0 && StartPage(dc_) > 0;
    }
    ~TPrintJob() {
        if (started_) {
            EndPage(dc_);
            EndDoc(dc_);
        }
    }
    TPrintJob(const TPrintJob&) = delete;
    TPrintJob& operator=(const TPrintJob&) = delete;

    bool Started() const { return started_; }

private:
    HDC dc_;
    bool started_ = false;
};

} // namespace

std::string PrintHeaderLine(const std::vector<std::string>& info, int n) {
    if (n < 1 || n > HeaderLines) {
        return {};
    }
    const THeaderRow& row = HeaderRows[n - 1];
    const auto index = static_cast<std::size_t>(row.Line);
    if (index >= info.size() || info[index].empty()) {
        return {};
    }
    return row.Label + info[index];
}

TPrintLayout PrintLayout(int width, int height, int fontHeight) {
    TPrintLayout layout;
    layout.Side = std::min(width, height);
    // Halves go to the even neighbour; a quotient of two integers that ends in one half is exact in a double.
    layout.FontHeight = static_cast<int>(std::lrint(static_cast<double>(fontHeight) * layout.Side / ReferenceSide));
    if (layout.FontHeight == 0) {
        layout.FontHeight = -1;
    }
    const int lineHeight = std::abs(layout.FontHeight);
    if (height < HeaderLines * lineHeight + layout.Side) {
        layout.Side = height - HeaderLines * lineHeight - 2;
    }
    layout.Scale = {layout.Side != 0 ? layout.Side : ReferenceSide, ReferenceSide, 1};
    return layout;
}

void PrintPage(HDC dc, const RECT& page, const TPrintSheet& sheet) {
    const TPrintLayout layout = PrintLayout(page.right - page.left, page.bottom - page.top, sheet.FontHeight);
    const int side = layout.Side;
    const TViewportOrigin origin(dc, page.left, page.top);
    SetBkColor(dc, RGB(255, 0, 0));
    TRegion region = RectRegion(page);
    const TSelectClip clip(dc, region.Get());

    {
        const TFont font = MakeFont(MakeDiagramFont(layout.FontHeight, false));
        const TSelect selected(dc, font);
        SetBkMode(dc, TRANSPARENT);
        SetTextColor(dc, RGB(0, 0, 0));
        const int lineHeight = std::abs(layout.FontHeight);
        const int x = std::abs(layout.FontHeight / 2);
        int y = side - 1;
        for (int n = 1; n <= HeaderLines; ++n) {
            const std::string line = PrintHeaderLine(sheet.Info, n);
            if (!line.empty()) {
                TextOutA(dc, x, y, line.data(), static_cast<int>(line.size()));
                y += lineHeight;
            }
        }
    }

    // The background takes the whole page's clip; only the diagram is held to its square.
    SetRectRgn(region.Get(), page.left, page.top, page.left + side, page.top + side);
    DrawPictureBackground(dc, side, side, sheet.FontHeight, false, false, layout.Scale, RGB(255, 255, 255),
                          RGB(0, 0, 0), true);
    SelectClipRgn(dc, region.Get());
    if (sheet.Ies != nullptr && sheet.Options != nullptr) {
        DrawDiagram(dc, side, side, *sheet.Ies, *sheet.Options, dmPrint, layout.Scale, sheet.PlaneIndex);
    }
}

TPrinting::TPrinting(TMainParts& parts) : parts_(parts) {
    if (auto* button = parts_.Window.Find<TSpeedButton>(L"SpeedButtonPrint")) {
        button->OnClick = [this](TControl&) { SpeedButtonPrintClick(); };
    }
}

TPrinting::~TPrinting() {
    if (auto* button = parts_.Window.Find<TSpeedButton>(L"SpeedButtonPrint")) {
        button->OnClick = nullptr;
    }
}

void TPrinting::SpeedButtonPrintClick() {
    // Whatever happens, the button comes up and a path that a second start forwarded meanwhile is opened.
    struct TAfterPrint {
        TMainWindow& Window;
        ~TAfterPrint() {
            if (auto* button = Window.Find<TSpeedButton>(L"SpeedButtonPrint")) {
                button->SetDown(false);
            }
            Window.ProcessOpenRequest();
        }
    } after{parts_.Window};
    ExtendedParams.Ready = false;
    TPrintDialog dialog;
    if (dialog.Execute(parts_.Window.Handle())) {
        PrintTo(dialog.Dc());
    }
}

void TPrinting::PrintClick() {
    // The key of the menu item reaches here also while the button says there is nothing to print.
    auto* button = parts_.Window.Find<TSpeedButton>(L"SpeedButtonPrint");
    if (button == nullptr || !button->Enabled()) {
        return;
    }
    button->SetDown(true);
    SpeedButtonPrintClick();
}

TPrintSheet TPrinting::CurrentSheet() const {
    TPrintSheet sheet;
    sheet.Ies = &CurrentIes;
    sheet.Options = &parts_.State.Options;
    sheet.PlaneIndex = parts_.Window.TrackBarDegree().Position();
    sheet.FontHeight = FontDescription(parts_.Window.Font()).lfHeight;
    // The row that was made current is the one whose record the diagram shows, whatever else is selected.
    const TVirtualItem* row = parts_.State.List.FindRow(parts_.State.LastSelected);
    if (!parts_.State.CurrentFilePath.empty() && row != nullptr && row->IsFile() && row->Data) {
        sheet.Info = row->Data->Info;
    }
    return sheet;
}

bool TPrinting::PrintTo(HDC printer) const {
    const RECT page{0, 0, GetDeviceCaps(printer, HORZRES), GetDeviceCaps(printer, VERTRES)};
    const TPrintJob job(printer, parts_.State.CurrentFilePath);
    if (!job.Started()) {
        return false;
    }
    PrintPage(printer, page, CurrentSheet());
    return true;
}
