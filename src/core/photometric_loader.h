#pragma once

#include "core/photometry.h"

#include <string_view>

// Reads a file's text by the record's `Kind`: reduces the information list to line 0, fills the record and marks it
// parsed. A file of another kind is left invalid with a reason.
void LoadPhotometricText(TiesData& target, std::string_view path, std::string_view text, bool raise);
