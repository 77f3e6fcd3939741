#include "batch/render_export.h"

namespace {

// Stands in for the light render's picture files until they are part of the build.
void RenderFilesNotBuilt(TResultPair& result) {
    result = {ErrorCodes::RenderUnsupported, 0};
}

} // namespace

void ExportRenderImage(const tIES& /*ies*/, Tbatchfile& /*job*/, TResultPair& result) {
    RenderFilesNotBuilt(result);
}
