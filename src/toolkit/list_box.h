#pragma once

#include "toolkit/control.h"

#include <cstdint>
#include <functional>
#include <string>

// A list of texts with a number each, in rows of one height that the program draws (or the list, when OnDrawItem
// is not set).
class TListBox : public TWinControl {
public:
    explicit TListBox(TWinControl& parent, bool sorted = false);

    int Add(const std::wstring& text, std::intptr_t data = 0);
    void Delete(int index);
    void Clear();
    int Count() const;
    std::wstring ItemText(int index) const;
    std::intptr_t ItemData(int index) const;
    int ItemIndex() const;
    void SetItemIndex(int index);
    int TopIndex() const;
    int ItemHeight() const;
    void SetItemHeight(int height);
    // The row under a client point, or -1.
    int ItemAt(POINT point) const;
    RECT ItemRect(int index) const;

    std::function<void(TListBox& sender, int index, HDC dc, const RECT& rect, UINT state)> OnDrawItem;
    bool Command(WORD code) override;
    bool DrawItem(DRAWITEMSTRUCT& item) override;
    HBRUSH ControlColor(HDC) override { return nullptr; }
};
