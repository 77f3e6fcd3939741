#include "support/sample_records.h"

#include "core/photometric_loader.h"
#include "support/scratch_folder.h"

#include <gtest/gtest.h>

tIES LoadSample(const std::wstring& name) {
    const std::string narrow(name.begin(), name.end());
    TiesData data = CreateIesData(name);
    LoadPhotometricText(data, narrow, FileBytes(SamplePath(name)), false);
    EXPECT_EQ(data.State, TLoadState::Parsed) << narrow;
    EXPECT_FALSE(data.Ies.Invalid) << narrow;
    return data.Ies;
}
