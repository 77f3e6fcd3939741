/*
 * Computes child rectangles in two passes. The first gives each item a result at its own index,
 * moving the visible unaligned ones by their anchors. The second goes through the aligned items
 * edge by edge, cuts a strip off the remaining area for each and overwrites its result. Sizes pass
 * through Constrain in both passes, before a far-edge position is worked out from them.
 */
#include "toolkit/layout.h"

#include <algorithm>
#include <numeric>

namespace {

// The lower limit is applied last and wins a conflict: 50 with low 80 and high 60 becomes 60, then
// 80. With a low of 0 a negative length becomes 0.
int Clamp(int value, int low, int high) {
    if (high > 0) {
        value = std::min(value, high);
    }
    return std::max(value, low);
}

// One axis of an anchored item: its start and length after the parent grew by `delta`.
void MoveByAnchors(int& start, int& length, int delta, bool nearEdge, bool farEdge) {
    if (nearEdge && farEdge) {
        length += delta;
    } else if (farEdge) {
        start += delta;
    } else if (!nearEdge) {
        // With neither edge held, a parent 100 wider moves the item by 50. An odd change loses its
        // half, but the caller starts from the stored bounds each time, so the losses do not add
        // up.
        start += delta / 2;
    }
}

} // namespace

TBounds Constrain(TBounds bounds, const TConstraints& constraints) {
    bounds.Width = Clamp(bounds.Width, constraints.MinWidth, constraints.MaxWidth);
    bounds.Height = Clamp(bounds.Height, constraints.MinHeight, constraints.MaxHeight);
    return bounds;
}

std::vector<TBounds> ArrangeChildren(int clientWidth, int clientHeight, TBounds area,
                                     std::span<const TLayoutItem> items) {
    std::vector<TBounds> result;
    result.reserve(items.size());
    for (const TLayoutItem& item : items) {
        TBounds bounds = item.Bounds;
        if (item.Visible && item.Align == TAlign::None) {
            MoveByAnchors(bounds.Left, bounds.Width, clientWidth - item.ParentWidth, item.Anchors.Left,
                          item.Anchors.Right);
            MoveByAnchors(bounds.Top, bounds.Height, clientHeight - item.ParentHeight, item.Anchors.Top,
                          item.Anchors.Bottom);
            bounds = Constrain(bounds, item.Constraints);
        }
        result.push_back(bounds);
    }

    // Far edges sort by their far side, so that the outermost item comes first.
    const auto key = [&](std::size_t i) {
        const TBounds& b = items[i].Bounds;
        switch (items[i].Align) {
        case TAlign::Top:
            return b.Top;
        case TAlign::Bottom:
            // Of two bottom items that end at 300 and 280, the keys are -300 and -280, so the one
            // at 300 sorts first and takes the outer strip.
            return -b.Bottom();
        case TAlign::Left:
            return b.Left;
        case TAlign::Right:
            return -b.Right();
        default:
            return 0;
        }
    };
    for (const TAlign align : {TAlign::Top, TAlign::Bottom, TAlign::Left, TAlign::Right, TAlign::Client}) {
        std::vector<std::size_t> order;
        for (std::size_t i = 0; i < items.size(); ++i) {
            if (items[i].Visible && items[i].Align == align) {
                order.push_back(i);
            }
        }
        std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return key(a) < key(b); });
        for (const std::size_t i : order) {
            const TConstraints& limits = items[i].Constraints;
            TBounds b = items[i].Bounds;
            // A minimum size can take more than is left: 50 out of 30 leaves -20, which must not
            // reach the next item as a length.
            area.Width = std::max(area.Width, 0);
            area.Height = std::max(area.Height, 0);
            switch (align) {
            case TAlign::Top:
            case TAlign::Bottom:
                b = Constrain({area.Left, 0, area.Width, b.Height}, limits);
                // The position needs the limited height: in an area from 0 to 300, a bottom item
                // of 40 with a maximum of 30 starts at 270.
                b.Top = align == TAlign::Top ? area.Top : area.Bottom() - b.Height;
                area.Height -= b.Height;
                if (align == TAlign::Top) {
                    area.Top += b.Height;
                }
                break;
            case TAlign::Left:
            case TAlign::Right:
                b = Constrain({0, area.Top, b.Width, area.Height}, limits);
                b.Left = align == TAlign::Left ? area.Left : area.Right() - b.Width;
                area.Width -= b.Width;
                if (align == TAlign::Left) {
                    area.Left += b.Width;
                }
                break;
            default:
                // Client items do not shrink the area, so several of them get the same place.
                b = Constrain(area, limits);
                break;
            }
            result[i] = b;
        }
    }
    return result;
}
