// Bytes through reading, flux, conversion and writing; whatever a writer makes must read back as the same grid.
#include "core/conversion.h"
#include "core/flux.h"
#include "core/ies_writer.h"
#include "core/ldt_writer.h"
#include "core/photometric_loader.h"
#include "pictures/compute/beam_shape.h"
#include "pictures/compute/diagram_geometry.h"
#include "pictures/compute/light_render_math.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

namespace {

// Aborting, unlike assert, also works in a build with NDEBUG, and the fuzzer keeps the input that
// caused it.
void Require(bool condition) {
    if (!condition) {
        std::abort();
    }
}

// Values whose 15-digit text could round past the largest double are left out of the round trip.
bool Moderate(const tIES& ies) {
    // A NaN compares false with everything, so it counts as not moderate, just as infinity and
    // 1e300 itself do.
    const auto moderate = [](double value) { return std::fabs(value) < 1e300; };
    for (const TValues& row : ies.Candela) {
        for (const double value : row) {
            if (!moderate(value)) {
                return false;
            }
        }
    }
    for (const TValues* angles : {&ies.VAngles, &ies.HAngles}) {
        for (const double angle : *angles) {
            if (!moderate(angle)) {
                return false;
            }
        }
    }
    return moderate(ies.Lumens) && moderate(ies.FluxMult) && moderate(ies.Width) && moderate(ies.Length) &&
           moderate(ies.Height);
}

// Text that cannot be used must still end as Parsed. It is told apart by Ies.Invalid, which has to
// agree with the error line: an error text without the flag, or the flag without a text, aborts.
TiesData Read(const std::wstring& name, std::string_view text) {
    TiesData data = CreateIesData(name);
    LoadPhotometricText(data, "fuzz", text, false);
    Require(data.State == TLoadState::Parsed);
    Require(!data.Info[InfoError].empty() == data.Ies.Invalid);
    return data;
}

// The diagram's geometry for every plane and mode: no index may leave the table and no point the picture's range.
void DrawWithoutDrawing(const tIES& ies) {
    // Starts below the first plane and may run one past the last, so indexes outside the table are
    // tried as well. With NumH 7 the step is 2 and the planes are -1, 1, 3, 5 and 7; the max keeps
    // the step from being 0 when NumH is below 3.
    for (int plane = -1; plane <= static_cast<int>(ies.NumH); plane += std::max(1, ies.NumH / 3)) {
        for (const TDiagramMode mode : {dmScreen, dmThumbnail, dmExport}) {
            const TDiagramPlanes planes = ChooseDiagramPlanes(ies, plane, mode, true);
            // This has to come before the cast below, which would turn a negative index into a
            // huge one.
            if (planes.A < 0) {
                continue;
            }
            const TPolarFrame frame{150, 150, 140, 140, DiagramImax(ies, planes, mode, mode == dmScreen)};
            const TValues& a = ies.Candela[static_cast<std::size_t>(planes.A)];
            const TValues* b = planes.B >= 0 ? &ies.Candela[static_cast<std::size_t>(planes.B)] : nullptr;
            const TResampled resampled = ResampleFiveDegrees(ies.VAngles, a, b);
            // The curves are thrown away; the calls are here only to run the geometry on this
            // table, both at its own angles and resampled.
            for (const bool smooth : {false, true}) {
                ClosedCurve(PlanePairPoints(frame, ies.VAngles, a, b), smooth);
                ClosedCurve(
                    PlanePairPoints(frame, resampled.Angles, resampled.Plane, b ? &resampled.Opposite : nullptr),
                    smooth);
                ClosedCurve(CrossSectionPoints(frame, ies), smooth);
            }
            const TRingScale rings = ChooseRings(frame.Imax * DisplayFactor(ies, false));
            Require(rings.Count >= 0 && rings.Count <= 40);
            BeamAngleFWHM(ies, planes.A, planes.B, false);
            BeamAngleFWHM(ies, planes.C, planes.D, true);
        }
    }
    LuminousShapeInfo(ies.Units, ies.Width, ies.Length, ies.Height);
}

// Takes one parsed table through flux, drawing, rewriting, fixing and export. An invalid table
// stops here, since the steps below rely on its grid.
void Exercise(const TiesData& data) {
    if (data.Ies.Invalid) {
        return;
    }
    const tIES& ies = data.Ies;
    // Later steps index the rows by NumH and NumV, so the counts must match the vectors before
    // anything else runs.
    Require(ies.VAngles.size() == ies.NumV && ies.HAngles.size() == ies.NumH && ies.Candela.size() == ies.NumH);
    CalcLuminousFlux(ies, true, false);
    CalcLuminousFlux(ies, false, true);
    DrawWithoutDrawing(ies);
    FuzzRenderPixels(ies);

    // Judged on the source table, once. Extreme values are still written and read back, but only
    // moderate ones have their grids compared.
    const bool moderate = Moderate(ies);
    const TiesData rewritten = Read(L"again.ies", IesFileText(data, ies.PhotType, L"checked"));
    if (moderate) {
        Require(!rewritten.Ies.Invalid && rewritten.Ies.NumV == ies.NumV && rewritten.Ies.NumH == ies.NumH);
        Require(rewritten.Changed);
    }

    TexportResults results;
    // FixIesData may give nothing back, and then the LDT round trip is skipped.
    if (const std::optional<TiesData> fixed = FixIesData(data, L"fixed.ies", results)) {
        Require(fixed->Ies.VAngles.size() == fixed->Ies.NumV && fixed->Ies.Candela.size() == fixed->Ies.NumH);
        CalcLuminousFlux(fixed->Ies, true, true);
        // Only a fixed table of type 1 for which a layout can be planned goes on to LDT.
        if (fixed->Ies.PhotType == 1) {
            if (const std::optional<TLdtLayout> layout = PlanLdtLayout(fixed->Ies)) {
                const std::string text = LdtFileText(*fixed, *layout, L"fixed.ldt", 1000, 500);
                const TiesData back = Read(L"back.ldt", text);
                if (moderate) {
                    Require(!back.Ies.Invalid && back.Ies.NumV == fixed->Ies.NumV);
                }
            }
        }
    }
    // Both export directions run whatever format the data came from, and their results are not
    // examined.
    BatchIesText(data);
    ExportIesToLdtNamed(data, L"", true, results);
    ExportLdtToIesNamed(data, L"", false, results);
}

} // namespace

// The same bytes are read under both names, so one input exercises both paths. The view does not
// own the bytes, and they need not end in a zero, so the size must travel with the pointer.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(bytes), size);
    Exercise(Read(L"fuzz.ies", text));
    Exercise(Read(L"fuzz.ldt", text));
    return 0;
}
