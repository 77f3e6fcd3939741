/*
 * Runs ArrangeChildren over a table of parent sizes and children and compares the returned bounds
 * item by item. Aligned and Anchored build the children; an anchored one also carries the parent
 * size that its bounds were set against. A last test gives an area smaller than the parent, to
 * show that aligned children are placed within that area.
 */
#include "toolkit/layout.h"

#include <gtest/gtest.h>

namespace {

// In the constraints the first number is the least width and the third the greatest, with 0 for no
// limit: {20, 0, 0, 0} widens a child of 5 to 20, and {0, 0, 50, 0} holds a client of 80 to 50.
TLayoutItem Aligned(TAlign align, TBounds bounds, TConstraints constraints = {}) {
    TLayoutItem item;
    item.Bounds = bounds;
    item.Align = align;
    item.Constraints = constraints;
    return item;
}

TLayoutItem Anchored(TAnchors anchors, TBounds bounds, int parentWidth, int parentHeight,
                     TConstraints constraints = {}) {
    TLayoutItem item;
    item.Bounds = bounds;
    item.ParentWidth = parentWidth;
    item.ParentHeight = parentHeight;
    item.Anchors = anchors;
    item.Constraints = constraints;
    return item;
}

// Expected follows the order of Items, not the order in which the children are placed.
struct TCase {
    const char* Name;
    int Width;
    int Height;
    std::vector<TLayoutItem> Items;
    std::vector<TBounds> Expected;
};

TEST(Layout, PlacesAlignedAndAnchoredChildren) {
    // Top and right are set. When the parent grows from 100 to 150 wide, the child moves from 70
    // to 120 and keeps its size.
    const TAnchors right{false, true, true, false};
    // Held on all sides, a child takes up the growth itself: 80 by 80 becomes 130 by 100 when the
    // parent goes from 100 by 100 to 150 by 120.
    const TAnchors both{true, true, true, true};
    // A child centred in the old parent stays centred in the new one: 40 becomes 65 across and 50
    // down.
    const TAnchors none{false, false, false, false};
    TLayoutItem hidden = Aligned(TAlign::Top, {0, 0, 50, 30});
    hidden.Visible = false;
    // In the first case top and bottom take 15 and 10 of the 100, leaving 75 for the sides; left
    // and right then take 20 and 30 of the 200, leaving 150 for the client.
    const TCase cases[] = {
        {"edges are taken in the order top, bottom, left, right, client",
         200,
         100,
         {Aligned(TAlign::Client, {}), Aligned(TAlign::Right, {0, 0, 30, 0}), Aligned(TAlign::Left, {0, 0, 20, 0}),
          Aligned(TAlign::Bottom, {0, 0, 0, 10}), Aligned(TAlign::Top, {0, 0, 0, 15})},
         {{20, 15, 150, 75}, {170, 15, 30, 75}, {0, 15, 20, 75}, {0, 90, 200, 10}, {0, 0, 200, 15}}},
        {"one edge stacks by present position, so a splitter stays between its panels",
         300,
         50,
         {Aligned(TAlign::Left, {105, 0, 3, 0}), Aligned(TAlign::Left, {0, 0, 105, 0}),
          Aligned(TAlign::Left, {108, 0, 40, 0})},
         {{105, 0, 3, 50}, {0, 0, 105, 50}, {108, 0, 40, 50}}},
        {"far edges stack from the outside in",
         100,
         100,
         {Aligned(TAlign::Bottom, {0, 60, 0, 20}), Aligned(TAlign::Bottom, {0, 80, 0, 20})},
         {{0, 60, 100, 20}, {0, 80, 100, 20}}},
        {"constraints bound the free side of an aligned child",
         100,
         100,
         {Aligned(TAlign::Left, {0, 0, 5, 0}, {20, 0, 0, 0}), Aligned(TAlign::Client, {}, {0, 0, 50, 0})},
         {{0, 0, 20, 100}, {20, 0, 50, 100}}},
        {"an area used up leaves later children empty, not negative",
         50,
         40,
         {Aligned(TAlign::Left, {0, 0, 80, 0}), Aligned(TAlign::Client, {})},
         {{0, 0, 80, 40}, {80, 0, 0, 40}}},
        {"hidden children keep their bounds and take no room",
         100,
         100,
         {hidden, Aligned(TAlign::Top, {0, 0, 0, 10})},
         {{0, 0, 50, 30}, {0, 0, 100, 10}}},
        {"anchors measure from the parent size at the time the bounds were set",
         150,
         120,
         {Anchored({}, {10, 10, 20, 20}, 100, 100), Anchored(right, {70, 10, 20, 20}, 100, 100),
          Anchored(both, {10, 10, 80, 80}, 100, 100), Anchored(none, {40, 40, 20, 20}, 100, 100)},
         {{10, 10, 20, 20}, {120, 10, 20, 20}, {10, 10, 130, 100}, {65, 50, 20, 20}}},
        {"a stretched child stops at its limit and comes back whole",
         60,
         100,
         {Anchored(both, {10, 10, 80, 80}, 100, 100, {50, 0, 0, 0})},
         {{10, 10, 50, 80}}},
    };
    for (const TCase& c : cases) {
        const std::vector<TBounds> placed = ArrangeChildren(c.Width, c.Height, {0, 0, c.Width, c.Height}, c.Items);
        ASSERT_EQ(placed.size(), c.Expected.size()) << c.Name;
        for (std::size_t i = 0; i < placed.size(); ++i) {
            const TBounds& b = placed[i];
            const TBounds& e = c.Expected[i];
            EXPECT_EQ(b, e) << c.Name << ", item " << i << ": " << b.Left << "," << b.Top << " " << b.Width << "x"
                            << b.Height;
        }
    }
}

TEST(Layout, AlignsInsideTheGivenArea) {
    const TLayoutItem items[] = {Aligned(TAlign::Top, {0, 0, 0, 10}), Aligned(TAlign::Client, {})};
    // The top child uses 10 of the 58, so the client starts at 20 + 10 = 30 and is 48 high.
    const std::vector<TBounds> placed = ArrangeChildren(100, 80, {2, 20, 96, 58}, items);
    EXPECT_EQ(placed[0], (TBounds{2, 20, 96, 10}));
    EXPECT_EQ(placed[1], (TBounds{2, 30, 96, 48}));
}

} // namespace
