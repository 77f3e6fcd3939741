#pragma once

#include <span>

// The contents of the options panel as data: each box is a caption and a column of rows, laid out from the top in row
// order. A row that sits beside the one before it shares its line.

enum class TOptionKind : unsigned char {
    CheckBox,
    RadioButton,
    ComboBox,
    Edit,
    TrackBar,
    Label,
    Button,
    SpeedButton,
    ListBox,
    PaintBox
};

namespace OptionFlags {
inline constexpr unsigned Hidden = 1;
inline constexpr unsigned Disabled = 2;
// A check box with a grayed third state.
inline constexpr unsigned ThreeState = 4;
// On the line of the row before, to its right.
inline constexpr unsigned Beside = 8;
inline constexpr unsigned ReadOnly = 16;
} // namespace OptionFlags

struct TOptionRow {
    TOptionKind Kind = TOptionKind::Label;
    const wchar_t* Name = L"";
    // A combo box's items, parted by '|'; an edit box's text.
    const wchar_t* Caption = L"";
    const wchar_t* Hint = L"";
    // Check state 0, 1 or 2; 1 for a checked radio button or a speed button that is down; a combo box's item index; a
    // track bar's position.
    int Default = 0;
    unsigned Flags = 0;
    // 0 takes the rest of the line.
    int Width = 0;
    // 0 takes the kind's height.
    int Height = 0;
    // A track bar's range; Max is an edit box's longest text.
    int Min = 0;
    int Max = 0;
};

struct TOptionBox {
    const wchar_t* Name;
    const wchar_t* Caption;
    bool Collapsed;
    bool Visible;
    std::span<const TOptionRow> Rows;
    // The height when open; 0 fits the rows.
    int Height = 0;
};

// The boxes from the top of the panel down.
std::span<const TOptionBox> OptionBoxes();
