#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

// A path and what a path function should make of it.
struct TPathCase {
    std::wstring Path;
    std::wstring Expected;
};

// Each case through the function; a failure names the path.
template <typename TFunction>
void ExpectPathCases(TFunction function, const std::vector<TPathCase>& cases) {
    for (const TPathCase& test : cases) {
        EXPECT_EQ(function(test.Path), test.Expected) << test.Path;
    }
}
