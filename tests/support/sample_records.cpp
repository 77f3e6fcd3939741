/*
 * Reads a sample's bytes, parses them and returns the record even when a check fails, since EXPECT
 * marks the test as failed without ending it.
 */
#include "support/sample_records.h"

#include "core/photometric_loader.h"
#include "support/narrow_text.h"
#include "support/scratch_folder.h"

#include <gtest/gtest.h>

tIES LoadSample(const std::wstring& name) {
    TiesData data = CreateIesData(name);
    LoadPhotometricText(data, Narrow(name), FileBytes(SamplePath(name)), false);
    EXPECT_EQ(data.State, TLoadState::Parsed) << Narrow(name);
    EXPECT_FALSE(data.Ies.Invalid) << Narrow(name);
    return data.Ies;
}
