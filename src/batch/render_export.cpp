/*
 * Picks a saver for the job's format from a table and hands it render parameters built from the
 * command line, where a colour, brightness or offset that was not given goes in as a null pointer.
 */
#include <windows.h>

#include "batch/render_export.h"

#include "pictures/light_render.h"
#include "pictures/render_files.h"

#include <algorithm>
#include <array>

namespace {

void SaveRenderPng16(const std::wstring& path, const TRenderParams& params, TResultPair& result) {
    SaveRenderPng(path, params, 16, result);
}

using TRenderSaver = void (*)(const std::wstring& path, const TRenderParams& params, TResultPair& result);

// EMF holds no render; the export turns that format away before it gets here.
constexpr std::array<TRenderSaver, 5> renderSavers{nullptr, SaveRenderBmp, SaveRenderPng16, nullptr, SaveRenderJpeg};

} // namespace

void ExportRenderImage(const tIES& ies, Tbatchfile& job, TResultPair& result) {
    result = {};
    // The format indexes the table, so the order of its entries is fixed. A null slot or a format
    // of 5 or more writes no file and leaves the cleared result.
    const TRenderSaver save = job.Format < renderSavers.size() ? renderSavers[job.Format] : nullptr;
    if (save == nullptr) {
        return;
    }
    const RECT rect{0, 0, job.Width, job.Height};
    const TLightColor color = RGBValueToLightColor(job.MainColor.Rgb());
    // A given distance of 0 or less becomes 1; unlike the other options, a missing one gets a
    // default rather than null.
    const std::int32_t distance =
        job.Has(RowDist) ? std::clamp<std::int32_t>(job.Distance, 1, DefaultZoomMax) : DefaultDistance;
    const double exposure = job.BrightnessMultiplier;
    const POINT offset{job.OffsetX, job.OffsetY};
    TRenderParams params;
    MakeRenderParams(ies, rect, job.Has(RowMainColor) ? &color : nullptr, &distance,
                     job.Has(RowBrMult) ? &exposure : nullptr, job.Has(RowOffset) ? &offset : nullptr, params);
    save(job.Destination, params, result);
}
