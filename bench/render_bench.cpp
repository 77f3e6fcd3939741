/*
 * Renders one wall picture by RenderLight and by the plain per-pixel formula from the same
 * parameters, then reports the ratio of their times and the largest difference between their
 * pixels. The comparison reads what the timed runs left in the two buffers.
 */
#include "bench.h"

#include "pictures/light_render.h"
#include "support/light_grid.h"
#include "toolkit/dib_surface.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <numbers>
#include <vector>

namespace {

using std::numbers::pi;

// A wide downlight with some light upwards and a stronger side, measured every 5 degrees in 25 planes round.
tIES MeasuredTable() {
    tIES ies = LightTable(1, Angles(0, 180, 5), Angles(0, 360, 15), [](double h, double v) {
        // The test also keeps a negative cosine out of pow, which would give NaN for the exponent
        // 1.5. Straight down the table holds 1500 x 1.3 + 40 = 1990 at h = 0 and 1090 at h = 180.
        const double down = v < 90 ? 1500 * std::pow(std::cos(v * pi / 180), 1.5) : 0.0;
        return down * (1 + 0.3 * std::cos(h * pi / 180)) + 40 + 0.2 * v;
    });
    ies.Lumens = 3000;
    return ies;
}

const TBenchmark render("light render", [] {
    constexpr int side = 2000;
    TDibSurface target = TDibSurface::Create(side, side);
    TRenderParams params;
    MakeRenderParams(MeasuredTable(), {0, 0, side, side}, nullptr, nullptr, nullptr, nullptr, params);
    params.Canvas = target.Dc();
    params.SpotOffset = {0, 600}; // the luminaire in the upper part, its light down the wall
    const double fast = BestSeconds(5, [&] { KeepResult(RenderLight(params)); });

    std::vector<std::uint8_t> plain(static_cast<std::size_t>(side) * side * 4);
    // Derived after SpotOffset is set, so that both renderers see the same scene.
    const TRenderFrame frame = PrepareRenderFrame(params.Ies, RenderViewOf(params));
    const double reference = BestSeconds(2, [&] {
        RenderPixelsReference(params.Ies, frame, {plain.data(), side, side, side * 4});
    });
    ReportAtLeast("2000 x 2000 wall render: the plain per-pixel formula on one thread / RenderLight", reference / fast,
                  6);

    const std::uint8_t* drawn = target.Bits();
    int largest = 0;
    for (std::size_t i = 0; i < plain.size(); ++i) {
        // The fourth byte of each pixel is no colour channel and stays out of the comparison.
        if (i % 4 != 3) {
            largest = std::max(largest, std::abs(drawn[i] - plain[i]));
        }
    }
    ReportAtMost("largest channel difference from the plain formula", largest, 1);
});

} // namespace
