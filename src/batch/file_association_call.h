#pragma once

#include "core/results.h"

// Sets the associations of .ies and .ldt with icon set 1 to 5, or removes them for 0.
void ApplyFileAssociations(int iconSet, TResultPair& result);
