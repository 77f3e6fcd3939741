/*
 * Checks that THandle passes each value to its closing function once, across a move assignment and
 * the end of the scope.
 */
#include "core/win/handle.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

std::vector<int> closed;

void NoteClosed(int value) {
    closed.push_back(value);
}

TEST(Handle, ClosesEachResourceOnceAcrossMoves) {
    {
        THandle<int, NoteClosed> first(1);
        THandle<int, NoteClosed> second(2);
        // Closes the 2 that second held and leaves first with nothing to close.
        second = std::move(first);
        EXPECT_EQ(closed, std::vector{2});
    }
    EXPECT_EQ(closed, (std::vector{2, 1}));
}

} // namespace
