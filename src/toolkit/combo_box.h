#pragma once

#include "toolkit/control.h"

#include <string>

// A drop-down list to choose from. Only the user's choice fires OnChange; setting ItemIndex fires nothing.
class TComboBox : public TWinControl {
public:
    explicit TComboBox(TWinControl& parent);

    int Add(const std::wstring& item);
    void Clear();
    int Count() const;
    std::wstring Item(int index) const;
    int ItemIndex() const;
    void SetItemIndex(int index);
    void SetDropDownCount(int count);

    TNotifyEvent OnChange;
    bool Command(WORD code) override;
    HBRUSH ControlColor(HDC) override { return nullptr; }
};
