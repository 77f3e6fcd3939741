/*
 * Stops a list view from redrawing while a scope makes many changes, using a window property as
 * the marker that separate holds on the same window share.
 */
#pragma once

#include <windows.h>

#include "toolkit/list_view.h"

// Holds the list view's drawing for a scope; nested holds draw once, at the outermost end.
class TListUpdate {
public:
    explicit TListUpdate(TListView& list) : list_(list) {
        // An inner hold finds the property and does nothing at either end.
        held_ = list_.Handle() != nullptr && GetPropW(list_.Handle(), Property) == nullptr;
        if (held_) {
            SetPropW(list_.Handle(), Property, list_.Handle());
            SendMessageW(list_.Handle(), WM_SETREDRAW, FALSE, 0);
        }
    }
    ~TListUpdate() {
        if (held_) {
            RemovePropW(list_.Handle(), Property);
            SendMessageW(list_.Handle(), WM_SETREDRAW, TRUE, 0);
            // Switching redraw back on does not paint what changed meanwhile, so the whole window
            // is invalidated.
            InvalidateRect(list_.Handle(), nullptr, TRUE);
        }
    }
    TListUpdate(const TListUpdate&) = delete;
    TListUpdate& operator=(const TListUpdate&) = delete;

private:
    static constexpr wchar_t Property[] = L"CandorixListHeld";
    TListView& list_;
    bool held_ = false;
};
