#pragma once

#include "core/photometry.h"

#include <string>

// The record of a file in samples/, read through the core's readers; one that does not read as valid fails the test.
tIES LoadSample(const std::wstring& name);
