#pragma once

#include "batch/command_line.h"
#include "core/photometry.h"
#include "core/results.h"

// The light render of a record saved as the job's BMP, PNG or JPEG destination, with the light colour, distance,
// brightness and offset of the command line.
void ExportRenderImage(const tIES& ies, Tbatchfile& job, TResultPair& result);
