#pragma once

#include <span>
#include <vector>

// Where the children of a window go when its client area changes. Pure values: no window handle, so the rules are
// tested apart from any window.

struct TBounds {
    int Left = 0;
    int Top = 0;
    int Width = 0;
    int Height = 0;

    int Right() const { return Left + Width; }
    int Bottom() const { return Top + Height; }
    bool operator==(const TBounds&) const = default;
};

enum class TAlign : unsigned char { None, Top, Bottom, Left, Right, Client };

// The edges whose distance to the same edge of the parent stays fixed. Neither edge of a pair keeps the centre.
struct TAnchors {
    bool Left = true;
    bool Top = true;
    bool Right = false;
    bool Bottom = false;

    bool operator==(const TAnchors&) const = default;
};

// Limits of a size; 0 is no limit.
struct TConstraints {
    int MinWidth = 0;
    int MinHeight = 0;
    int MaxWidth = 0;
    int MaxHeight = 0;

    bool operator==(const TConstraints&) const = default;
};

struct TLayoutItem {
    // As last set by the program, and the parent's client size at that moment: anchors measure from there, so that
    // shrinking a parent below a child's limit and growing it back puts the child where it was.
    TBounds Bounds;
    int ParentWidth = 0;
    int ParentHeight = 0;
    TAlign Align = TAlign::None;
    TAnchors Anchors;
    TConstraints Constraints;
    bool Visible = true;
};

TBounds Constrain(TBounds bounds, const TConstraints& constraints);

// The new bounds of every item, in the items' order, for a parent of the given client size whose aligned children
// share `area`. Aligned items are stacked from the edges inwards, top ones first, then bottom, left, right and client;
// within one edge in the order of their present position, so that a splitter stays between the panels it lies
// between. Hidden items keep their bounds and take no room.
std::vector<TBounds> ArrangeChildren(int clientWidth, int clientHeight, TBounds area,
                                     std::span<const TLayoutItem> items);
