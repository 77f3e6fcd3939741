/*
 * Times the drawing and PNG encoding of one sample's diagram against the bare work of
 * DrawPictureFloor, then draws it 1000 times more to see whether GDI objects or committed memory
 * pile up. Data and options are prepared once, outside the timed part.
 */
#include "bench.h"

#include "core/file_io.h"
#include "core/photometric_loader.h"
#include "floor/picture_floor.h"
#include "pictures/picture_pipeline.h"
#include "support/scratch_folder.h"
#include "toolkit/dib_surface.h"
#include "toolkit/png_writer.h"

#include <psapi.h>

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
    // Made anew on each call, so its creation counts in the time and its release in the leak
    // figures.
    TDibSurface surface = TDibSurface::Create(300, 300);
    RenderPicture(surface.Dc(), 300, 300, ies, dfBackground | dfDiagram | dfExport, options, false);
    KeepResult(EncodePng(surface.Pixels(), {8, false}));
}

std::size_t Memory() {
    PROCESS_MEMORY_COUNTERS counters{};
    GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof counters);
    // Committed bytes, not the working set, which the system may trim at any moment.
    return counters.PagefileUsage;
}

const TBenchmark diagram("diagram picture", [] {
    const TiesData data = Sample(L"direct_indirect.ies");
    const TQuickDrawOptions options = ExportOptions(data.Ies);
    ReportAtMost("a 300-pixel anti-aliased PNG diagram / its floor",
                 BestSeconds(10, [&] { DrawPng(data.Ies, options); }) / BestSeconds(10, DrawPictureFloor), 2);

    // Anything set up once by a first drawing belongs in the baseline, not in the growth.
    DrawPng(data.Ies, options);
    const DWORD objects = GetGuiResources(GetCurrentProcess(), GR_GDIOBJECTS);
    const std::size_t memory = Memory();
    for (int i = 0; i < 1000; ++i) {
        DrawPng(data.Ies, options);
    }
    // The cast comes before the subtraction: as unsigned DWORDs, a count falling from 40 to 38
    // would wrap to about 4.29e9 instead of giving -2.
    ReportAtMost("GDI objects left after 1000 drawings",
                 static_cast<double>(GetGuiResources(GetCurrentProcess(), GR_GDIOBJECTS)) - objects, 0);
    ReportAtMost("memory left after 1000 drawings, MB", (static_cast<double>(Memory()) - memory) / 1e6, 1);
});

} // namespace
