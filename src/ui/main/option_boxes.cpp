/*
 * Supplies the options panel's contents as constant tables: one array of rows for each box,
 * gathered in a list of boxes that a single function hands out. Nothing here creates a control or
 * keeps state; the tables only tell the code that builds the panel what to make. The row names tie
 * the tables to the behaviour: TOptionsPanel finds its controls by these strings at run time, so a
 * renamed row still compiles but no longer matches its handler. The order of rows and boxes is the
 * order on screen, and a row marked Beside depends on the row just before it.
 */
#include "ui/main/option_boxes.h"

#include <array>

namespace {

using enum TOptionKind;
using namespace OptionFlags;

// A field left out takes the default from TOptionRow, so a check box without Default starts
// unchecked and a row without Width fills its line. Here CheckBoxHide takes 80 and SpeedButtonHide
// the rest of that line. The two check boxes work together: TOptionsPanel::CheckBoxAlwaysClick
// disables CheckBoxHide while CheckBoxAlways is checked, so with both defaults at 1 the first one
// starts out disabled.
constexpr TOptionRow OptionsRows[] = {
    {.Kind = CheckBox, .Name = L"CheckBoxHide", .Caption = L"AutoHide", .Default = 1, .Width = 80},
    {.Kind = SpeedButton, .Name = L"SpeedButtonHide", .Caption = L"Hide", .Flags = Beside, .Height = 19},
    {.Kind = CheckBox, .Name = L"CheckBoxAlways", .Caption = L"Always show", .Default = 1},
};

// The edit box has a fixed width of 76 so that ButtonClear, which gives no width, can take what
// remains of the line. Without a width the edit box would claim the whole line itself.
constexpr TOptionRow FilterRows[] = {
    {.Kind = Edit, .Name = L"EditFilter", .Width = 76},
    {.Kind = Button, .Name = L"ButtonClear", .Caption = L"Clear", .Flags = Beside, .Height = 21},
    {.Kind = CheckBox, .Name = L"CheckBoxAllTags", .Caption = L"All tags"},
    {.Kind = CheckBox, .Name = L"CheckBoxMatchCase", .Caption = L"Match Case"},
};

// The combo box's items count from 0, so its missing Default selects "File name"; an item inserted
// in front of others shifts the index of each one after it. Of the three radio buttons just one
// has Default 1, which keeps a single view chosen at the start. Default 2 is the grayed state and
// is given only to rows that also carry ThreeState, as with CheckBoxCalcFlux. TOptionsPanel looks
// up the three radio buttons, CheckBoxHQicons and CheckBoxRenderThumb by name.
constexpr TOptionRow ViewRows[] = {
    {.Kind = Label, .Name = L"LabelCaption", .Caption = L"Caption:"},
    {.Kind = ComboBox,
     .Name = L"ComboBoxCaption",
     .Caption = L"File name|Test|Manufacturer|Luminaire|Luminaire catalog|Lamp|Lamp catalog"},
    {.Kind = CheckBox, .Name = L"CheckBoxKeep", .Caption = L"Keep caption"},
    {.Kind = CheckBox, .Name = L"CheckBoxSort", .Caption = L"Sort", .Default = 1, .Flags = ThreeState},
    {.Kind = RadioButton, .Name = L"RadioButtonList", .Caption = L"List", .Default = 1},
    {.Kind = RadioButton, .Name = L"RadioButtonThumbnails", .Caption = L"Thumbnails"},
    {.Kind = RadioButton, .Name = L"RadioButtonRendered", .Caption = L"Thumbnails Render"},
    {.Kind = CheckBox, .Name = L"CheckBoxAA", .Caption = L"Antialiasing", .Default = 1},
    {.Kind = CheckBox, .Name = L"CheckBoxAAthumb", .Caption = L"AA Thumbnails", .Default = 1},
    // Two states for a click; its right-button press alone grays it, for the finer resampling.
    {.Kind = CheckBox, .Name = L"CheckBoxSmooth", .Caption = L"Smooth diagram", .Default = 1},
    {.Kind = CheckBox, .Name = L"CheckBoxHQicons", .Caption = L"HQ icons", .Default = 1},
    {.Kind = CheckBox, .Name = L"CheckBoxStretch", .Caption = L"Stretch", .Default = 1},
    {.Kind = CheckBox, .Name = L"CheckBoxAbsValues", .Caption = L"Absolute values", .Default = 1},
    {.Kind = CheckBox, .Name = L"CheckBoxLabels", .Caption = L"Show text labels"},
    {.Kind = CheckBox, .Name = L"CheckBoxWarning", .Caption = L"Warning icon", .Default = 1},
    {.Kind = CheckBox,
     .Name = L"CheckBoxAbsPhotometric",
     .Caption = L"Abs photometry icon",
     .Default = 1,
     .Flags = ThreeState},
    {.Kind = CheckBox,
     .Name = L"CheckBoxCalcFlux",
     .Caption = L"Calc luminous flux",
     .Default = 2,
     .Flags = ThreeState},
    // Holds the colour choice of the thumbnails' flux label; never shown.
    {.Kind = CheckBox, .Name = L"CheckBoxAbsColor", .Caption = L"AC", .Default = 2, .Flags = Hidden | ThreeState},
    {.Kind = CheckBox,
     .Name = L"CheckBoxRenderThumb",
     .Caption = L"Def Render Thumb",
     .Default = 1,
     .Flags = ThreeState},
};

// RadioButtonCustom is both checked and disabled: it can show that neither of the two presets is
// in force, but the user cannot pick it. A change of the default has to move the 1 to another
// radio button, not add a second one.
constexpr TOptionRow TreeRows[] = {
    {.Kind = CheckBox, .Name = L"CheckBoxLarge", .Caption = L"Large icons"},
    {.Kind = CheckBox, .Name = L"CheckBoxButton", .Caption = L"Show buttons", .Default = 1},
    {.Kind = CheckBox, .Name = L"CheckBoxLines", .Caption = L"Show lines", .Default = 1},
    {.Kind = CheckBox, .Name = L"CheckBoxExpand", .Caption = L"Autoexpand", .Default = 1},
    {.Kind = CheckBox, .Name = L"CheckBoxHotTrack", .Caption = L"Hot Track", .Default = 1},
    {.Kind = RadioButton, .Name = L"RadioButton9X", .Caption = L"Windows 9.x, Me"},
    {.Kind = RadioButton, .Name = L"RadioButtonXP", .Caption = L"Windows XP"},
    {.Kind = RadioButton, .Name = L"RadioButtonCustom", .Caption = L"Custom", .Default = 1, .Flags = Disabled},
};

// Several names differ from those of the tree's rows only by an L, such as CheckBoxLHotTrack and
// CheckBoxHotTrack; lookups go by name through the whole window, so the names must stay distinct.
// ComboBoxUp's Default 2 selects its third item, "..", and ComboBoxDblClick's 1 selects "Open with
// Notepad". The hover time starts as the text "-1", and its Max of 5 is a length, just enough for
// "10000", not a limit on the value.
constexpr TOptionRow ListRows[] = {
    {.Kind = CheckBox, .Name = L"CheckBoxUp", .Caption = L"Up to folder", .Default = 1},
    {.Kind = ComboBox, .Name = L"ComboBoxUp", .Caption = L"Up to <Folder>|.. <Folder>|..", .Default = 2},
    {.Kind = CheckBox, .Name = L"CheckBoxDblClick", .Caption = L"Double click", .Default = 1},
    {.Kind = ComboBox,
     .Name = L"ComboBoxDblClick",
     .Caption = L"Open default|Open with Notepad",
     .Default = 1,
     .Flags = Disabled},
    {.Kind = CheckBox, .Name = L"CheckBoxFlat", .Caption = L"Flat Scrool Bars"},
    {.Kind = CheckBox, .Name = L"CheckBoxLHotTrack", .Caption = L"Hot Track"},
    {.Kind = Label, .Name = L"LabelHoverTime", .Caption = L"Hover time:", .Width = 64, .Height = 21},
    {.Kind = Edit,
     .Name = L"EditHoverTime",
     .Caption = L"-1",
     .Hint = L"-1 to 10000",
     .Flags = Beside | Disabled,
     .Max = 5},
    {.Kind = CheckBox, .Name = L"CheckBoxHandPont", .Caption = L"Hand Point", .Default = 1},
    {.Kind = CheckBox, .Name = L"CheckBoxUnderlineHot", .Caption = L"Underline Hot", .Default = 1},
    {.Kind = CheckBox, .Name = L"CheckBoxUnderlineCold", .Caption = L"Underline Cold"},
    {.Kind = RadioButton, .Name = L"RadioButtonL9X", .Caption = L"Windows 9.x, Me"},
    {.Kind = RadioButton, .Name = L"RadioButtonLXP", .Caption = L"Windows XP", .Default = 1},
    {.Kind = RadioButton, .Name = L"RadioButtonLCustom", .Caption = L"Custom", .Flags = Disabled},
};

// For the track bars Default is a position and has to lie within Min and Max: 32 within 8 to 64,
// 80 at the very top of 0 to 80, and 128 about halfway through 0 to 255. PaintBoxArc also serves
// as a grip by which TOptionsPanel drags the panel's contents.
constexpr TOptionRow EyeRows[] = {
    {.Kind = CheckBox, .Name = L"CheckBoxOn", .Caption = L"On", .Width = 44},
    {.Kind = CheckBox, .Name = L"CheckBoxPlus", .Caption = L"+/-", .Default = 1, .Flags = Beside},
    // Follows the lens's state; it has no effect of its own and stays out of sight.
    {.Kind = CheckBox, .Name = L"CheckBoxLink", .Caption = L"Link R-Z ", .Flags = Hidden | Disabled},
    {.Kind = PaintBox, .Name = L"PaintBoxArc", .Width = 60, .Height = 46},
    {.Kind = Label, .Name = L"LabelRadius", .Caption = L"Radius:"},
    {.Kind = TrackBar, .Name = L"TrackBarR", .Default = 32, .Min = 8, .Max = 64},
    {.Kind = Label, .Name = L"LabelRefraction", .Caption = L"Refraction:"},
    {.Kind = TrackBar, .Name = L"TrackBarK", .Default = 80, .Min = 0, .Max = 80},
    {.Kind = CheckBox, .Name = L"CheckBoxFly", .Caption = L"Fly Window", .Default = 1},
    {.Kind = Label, .Name = L"LabelOpacity", .Caption = L"Opacity:"},
    {.Kind = TrackBar, .Name = L"TrackBarAlpha", .Default = 128, .Min = 0, .Max = 255},
};

// ButtonRemove and the two check boxes in the last line start disabled, so other code has to
// enable them before they can be used. The widths of 58 and 50 leave room on the line for the
// Beside row that follows.
constexpr TOptionRow FavoritesRows[] = {
    {.Kind = ListBox, .Name = L"ListBoxFavorites", .Height = 80},
    {.Kind = Button, .Name = L"ButtonAdd", .Caption = L"Add", .Hint = L"Add current folder to favorite", .Width = 58},
    {.Kind = Button, .Name = L"ButtonRemove", .Caption = L"Remove", .Flags = Beside | Disabled},
    {.Kind = CheckBox,
     .Name = L"CheckBoxFavs",
     .Caption = L"Keep Folder State",
     .Hint = L"Remember each favorite folder's view settings",
     .Default = 1},
    {.Kind = CheckBox, .Name = L"CheckBoxFavViews", .Caption = L"View", .Default = 1, .Flags = Disabled, .Width = 50},
    {.Kind = CheckBox, .Name = L"CheckBoxFavCaptions", .Caption = L"Caption", .Default = 1, .Flags = Beside | Disabled},
};

// The small square buttons of the file associations, one line of them.
constexpr TOptionRow ShellButton(const wchar_t* name, const wchar_t* caption, const wchar_t* hint, unsigned flags) {
    // The caller passes the flags because only the first button of the line goes without Beside.
    // Five buttons of 22 take 110 of the line's width, before any gaps. The function has to stay
    // constexpr, since IntegrationRows is built from its results at compile time.
    return {.Kind = SpeedButton, .Name = name, .Caption = caption, .Hint = hint, .Flags = flags, .Width = 22};
}

// SpeedButtonShell1 passes 0 for its flags and so starts a new line under the label; the four
// after it join that line. Taking the first button away means clearing Beside on the next one, or
// the buttons would move up beside the label.
constexpr TOptionRow IntegrationRows[] = {
    {.Kind = Label, .Name = L"LabelMax", .Caption = L"3dsmax:"},
    {.Kind = SpeedButton, .Name = L"SpeedButton3dsmax", .Caption = L"Install Helper", .Height = 23},
    {.Kind = Label, .Name = L"LabelAssociations", .Caption = L"Set associations:"},
    ShellButton(L"SpeedButtonShell1", L"1", L"Flat-White", 0),
    ShellButton(L"SpeedButtonShell2", L"2", L"Light-Grey", Beside),
    ShellButton(L"SpeedButtonShell3", L"3", L"Classic", Beside),
    ShellButton(L"SpeedButtonShell4", L"4", L"Bloom", Beside),
    ShellButton(L"SpeedButtonShellNone", L"X", L"Remove file associations", Beside),
};

// CheckBoxMethod needs its third state: TOptionsPanel::CheckBoxMethodClick treats unchecked,
// checked and grayed as three different settings. CheckBoxHideEmpty starts grayed with its Default
// of 2, while CheckBoxFixAbs has three states too but starts checked.
constexpr TOptionRow OtherRows[] = {
    {.Kind = CheckBox,
     .Name = L"CheckBoxMessages",
     .Caption = L"Show IO messages",
     .Hint = L"Show Input/Output error messages",
     .Default = 1},
    {.Kind = CheckBox, .Name = L"CheckBoxSave", .Caption = L"Save settings", .Default = 1},
    {.Kind = CheckBox, .Name = L"CheckBoxMethod", .Caption = L"Advanced repaint", .Default = 1, .Flags = ThreeState},
    {.Kind = CheckBox,
     .Name = L"CheckBoxTitleBar",
     .Caption = L"Display full path",
     .Hint = L"Display the full path in the title bar",
     .Default = 1},
    {.Kind = CheckBox, .Name = L"CheckBoxFlatButtons", .Caption = L"Flat style", .Default = 1},
    {.Kind = CheckBox, .Name = L"CheckBoxSkipZip", .Caption = L"Hide zip folders", .Default = 1},
    {.Kind = CheckBox, .Name = L"CheckBoxDenyMI", .Caption = L"Only one allowed", .Default = 1},
    {.Kind = CheckBox,
     .Name = L"CheckBoxHideEmpty",
     .Caption = L"Hide empty drives",
     .Default = 2,
     .Flags = ThreeState},
    {.Kind = CheckBox, .Name = L"CheckBoxFixAbs", .Caption = L"Fix abs photometry", .Default = 1, .Flags = ThreeState},
    {.Kind = CheckBox, .Name = L"CheckBoxCustomDialog", .Caption = L"Use custom dialog", .Default = 1},
    // Set once at start-up from the settings; nothing for the user to change here.
    {.Kind = CheckBox, .Name = L"CheckBoxOptHighDPI", .Caption = L"Optimize High DPI", .Default = 1, .Flags = Hidden},
};

// The label's caption holds three lines parted by \r, and its height of 42 gives each of them 14;
// another line needs more height. The program's name and version are also written out in the
// notice of TOptionsPanel::CheckBoxDenyMIClick, so a new version changes both places.
constexpr TOptionRow AboutRows[] = {
    {.Kind = Label,
     .Name = L"LabelMy",
     .Caption = L"Candorix 3.6   \rPhotometric file viewer\rIES and EULUMDAT",
     .Height = 42},
    {.Kind = Edit, .Name = L"EditHelp", .Caption = L"Help: Candorix /?", .Flags = ReadOnly},
    {.Kind = Edit, .Name = L"EditSettingsFile", .Caption = L"Settings: ies.ini", .Flags = ReadOnly},
};

// The two arrow buttons take 28 each, and ButtonRefresh fills the rest of the same line.
constexpr TOptionRow BrowserRows[] = {
    {.Kind = Button, .Name = L"ButtonPrev", .Caption = L"<", .Width = 28},
    {.Kind = Button, .Name = L"ButtonN", .Caption = L">", .Flags = Beside, .Width = 28},
    {.Kind = Button, .Name = L"ButtonRefresh", .Caption = L"Refresh", .Flags = Beside},
};

// The two flags are Collapsed and then Visible, so "true, true" is a box that is shown but starts
// closed. Only the integration box sets its own open height, 128; the others leave it at 0 and fit
// their rows. The doubled && in a caption shows as one ampersand, as a single one would mark an
// access key. Each entry spells out TOptionBox because std::array deduces its element type and
// size from them.
constexpr std::array Boxes{
    TOptionBox{L"GroupBoxExOptions", L"Options panel", false, true, OptionsRows},
    TOptionBox{L"GroupBoxExFilter", L"Filter", false, true, FilterRows},
    TOptionBox{L"GroupBoxExView", L"View IES", false, true, ViewRows},
    TOptionBox{L"GroupBoxExTree", L"Tree View", true, true, TreeRows},
    TOptionBox{L"GroupBoxExList", L"List View", true, true, ListRows},
    TOptionBox{L"GroupBoxExEye", L"Fish eye&&Fly Window", true, true, EyeRows},
    TOptionBox{L"GroupBoxExFavorites", L"Favorites", true, true, FavoritesRows},
    TOptionBox{L"GroupBoxExIntegration", L"Integration", true, true, IntegrationRows, 128},
    TOptionBox{L"GroupBoxExOther", L"Other", true, true, OtherRows},
    TOptionBox{L"GroupBoxExAbout", L"About", false, true, AboutRows},
    // Back, forward and refresh for a later tool bar; the box stays out of sight.
    TOptionBox{L"GroupBoxExBrowser", L"Command panel", false, false, BrowserRows},
};

} // namespace

// The span points into a constexpr array with static storage, as do the spans of rows inside it,
// so it stays valid for the whole run and the caller frees nothing.
std::span<const TOptionBox> OptionBoxes() {
    return Boxes;
}
