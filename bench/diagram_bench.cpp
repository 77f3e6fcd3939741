#include "bench.h"

#include "core/file_io.h"
#include "core/photometric_loader.h"
#include "pictures/picture_pipeline.h"
#include "support/scratch_folder.h"
#include "toolkit/dib_surface.h"
#include "toolkit/png_writer.h"

#include <psapi.h>

#include <cmath>
#include <vector>

namespace {

TiesData Sample(const wchar_t* name) {
    TiesData data = CreateIesData(name);
    LoadPhotometricText(data, "sample", ReadFileText(SamplePath(name)), false);
    return data;
}

TQuickDrawOptions ExportOptions(const tIES& ies) {
    TQuickDrawOptions options;
    options.ShowLamp = options.ShowMaxCd = options.ShowPower = true;
    options.HQIcons = options.Smooth = options.AntiAlias = options.Stretch = options.Ortho = true;
    options.FontHeight = -11;
    options.BackColor = RGB(255, 255, 255);
    options.GridColor = RGB(100, 100, 100);
    options.PlaneIndex = IndexOfZeroHPlane(ies);
    return options;
}

// The diagram as a 300-pixel PNG file would get it, short of the write.
void DrawPng(const tIES& ies, const TQuickDrawOptions& options) {
    TDibSurface surface = TDibSurface::Create(300, 300);
    RenderPicture(surface.Dc(), 300, 300, ies, dfBackground | dfDiagram | dfExport, options, false);
    KeepResult(EncodePng(surface.Pixels(), {8, false}));
}

// What no diagram can do without: fill the supersampled surface, draw one thick curve, deflate the picture.
void DrawFloor() {
    TDibSurface large = TDibSurface::Create(1200, 1200);
    const TBrush white = SolidBrush(RGB(255, 255, 255));
    const RECT all{0, 0, 1200, 1200};
    FillRect(large.Dc(), &all, white.Get());
    std::vector<POINT> curve;
    for (int i = 0; i <= 900; ++i) {
        const double a = i * 2 * 3.14159265358979 / 900;
        curve.push_back({600 + static_cast<int>(500 * std::sin(a)), 600 + static_cast<int>(400 * std::cos(a))});
    }
    const TPen pen = SolidPen(7, RGB(255, 0, 0));
    const TSelect selected(large.Dc(), pen);
    Polyline(large.Dc(), curve.data(), static_cast<int>(curve.size()));
    TDibSurface small = TDibSurface::Create(300, 300);
    BitBlt(small.Dc(), 0, 0, 300, 300, large.Dc(), 0, 0, SRCCOPY);
    KeepResult(EncodePng(small.Pixels(), {8, false}));
}

std::size_t Memory() {
    PROCESS_MEMORY_COUNTERS counters{};
    GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof counters);
    return counters.PagefileUsage;
}

const TBenchmark diagram("diagram picture", [] {
    const TiesData data = Sample(L"direct_indirect.ies");
    const TQuickDrawOptions options = ExportOptions(data.Ies);
    ReportAtMost("a 300-pixel anti-aliased PNG diagram / its floor",
                 BestSeconds(10, [&] { DrawPng(data.Ies, options); }) / BestSeconds(10, DrawFloor), 2);

    DrawPng(data.Ies, options);
    const DWORD objects = GetGuiResources(GetCurrentProcess(), GR_GDIOBJECTS);
    const std::size_t memory = Memory();
    for (int i = 0; i < 1000; ++i) {
        DrawPng(data.Ies, options);
    }
    ReportAtMost("GDI objects left after 1000 drawings",
                 static_cast<double>(GetGuiResources(GetCurrentProcess(), GR_GDIOBJECTS)) - objects, 0);
    ReportAtMost("memory left after 1000 drawings, MB", (static_cast<double>(Memory()) - memory) / 1e6, 1);
});

} // namespace
