#pragma once

#include <windows.h>

#include "toolkit/form.h"
#include "toolkit/gdi_handles.h"

#include <array>
#include <string>
#include <vector>

// The system's colour dialog.
class TColorDialog {
public:
    COLORREF Color = RGB(0, 0, 0);
    std::array<COLORREF, 16> CustomColors{};
    // Opens with the custom colour part shown.
    bool FullOpen = false;
    // True when the user chose a colour, which is then in Color.
    bool Execute(HWND owner = nullptr);
};

// The system's print dialog; an accepted dialog leaves the chosen printer's device context here.
class TPrintDialog {
public:
    bool Execute(HWND owner = nullptr);
    HDC Dc() const { return dc_.Get(); }
    // Takes the device context; the caller deletes it.
    int Copies = 1;

private:
    TMemoryDC dc_;
};

enum class TMessageKind : unsigned char { Warning, Error, Information, Confirmation, Custom };

// The buttons of a message dialog, combined with |.
namespace MessageButtons {
inline constexpr unsigned Yes = 1;
inline constexpr unsigned No = 2;
inline constexpr unsigned Ok = 4;
inline constexpr unsigned Cancel = 8;
inline constexpr unsigned YesToAll = 16;
inline constexpr unsigned NoToAll = 32;
} // namespace MessageButtons

// A modal box of our own with a text, the kind's icon and the buttons asked for, in the order Yes, No, OK, Cancel,
// No to all, Yes to all. The first button is the default; Esc gives Cancel, or else No, or else OK.
TModalResult MessageDialog(const std::wstring& text, TMessageKind kind, unsigned buttons,
                           const std::wstring& caption = {});

// While it lives, the program's visible stay-on-top windows stand back among the others, so that a dialog or box of
// the system that the program opens comes in front of them whatever its owner; they are on top again afterwards.
class TStayOnTopPause {
public:
    TStayOnTopPause();
    ~TStayOnTopPause();
    TStayOnTopPause(const TStayOnTopPause&) = delete;
    TStayOnTopPause& operator=(const TStayOnTopPause&) = delete;

private:
    std::vector<HWND> paused_;
};
