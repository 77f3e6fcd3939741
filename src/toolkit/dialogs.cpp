#include "toolkit/dialogs.h"

#include "toolkit/application.h"
#include "toolkit/button.h"
#include "toolkit/image.h"
#include "toolkit/static_text.h"

#include <commdlg.h>

#include <algorithm>
#include <vector>

namespace {

HWND OwnerOr(HWND owner) {
    if (owner != nullptr) {
        return owner;
    }
    const HWND active = GetActiveWindow();
    return active != nullptr ? active : Application().Handle();
}

void FreeGlobal(HGLOBAL memory) {
    GlobalFree(memory);
}
using TGlobalMemory = THandle<HGLOBAL, FreeGlobal>;

struct TButtonKind {
    unsigned Flag;
    const wchar_t* Caption;
    TModalResult Result;
};

constexpr TButtonKind ButtonKinds[] = {
    {MessageButtons::Yes, L"&Yes", TModalResult::Yes},
    {MessageButtons::No, L"&No", TModalResult::No},
    {MessageButtons::Ok, L"OK", TModalResult::Ok},
    {MessageButtons::Cancel, L"Cancel", TModalResult::Cancel},
    {MessageButtons::NoToAll, L"N&o to all", TModalResult::NoToAll},
    {MessageButtons::YesToAll, L"Yes to &all", TModalResult::YesToAll},
};

struct TKindLook {
    const wchar_t* Icon;
    const wchar_t* Caption;
    UINT Sound;
};

TKindLook LookOf(TMessageKind kind) {
    switch (kind) {
    case TMessageKind::Warning:
        return {IDI_WARNING, L"Warning", MB_ICONWARNING};
    case TMessageKind::Error:
        return {IDI_ERROR, L"Error", MB_ICONERROR};
    case TMessageKind::Information:
        return {IDI_INFORMATION, L"Information", MB_ICONINFORMATION};
    case TMessageKind::Confirmation:
        return {IDI_QUESTION, L"Confirm", MB_ICONQUESTION};
    default:
        return {nullptr, L"", MB_OK};
    }
}

BOOL CALLBACK CollectStayOnTop(HWND window, LPARAM data) {
    if (IsWindowVisible(window) && (GetWindowLongPtrW(window, GWL_EXSTYLE) & WS_EX_TOPMOST) != 0) {
        reinterpret_cast<std::vector<HWND>*>(data)->push_back(window);
    }
    return TRUE;
}

} // namespace

bool TColorDialog::Execute(HWND owner) {
    CHOOSECOLORW choose{sizeof(choose)};
    choose.hwndOwner = OwnerOr(owner);
    choose.rgbResult = Color;
    choose.lpCustColors = CustomColors.data();
    choose.Flags = CC_RGBINIT | CC_ANYCOLOR | (FullOpen ? CC_FULLOPEN : 0);
    if (!ChooseColorW(&choose)) {
        return false;
    }
    Color = choose.rgbResult;
    return true;
}

bool TPrintDialog::Execute(HWND owner) {
    PRINTDLGW print{sizeof(print)};
    print.hwndOwner = OwnerOr(owner);
    print.Flags = PD_RETURNDC | PD_NOPAGENUMS | PD_NOSELECTION | PD_USEDEVMODECOPIESANDCOLLATE;
    print.nCopies = static_cast<WORD>(Copies);
    const bool accepted = PrintDlgW(&print) != 0;
    const TGlobalMemory mode(print.hDevMode);
    const TGlobalMemory names(print.hDevNames);
    if (!accepted) {
        return false;
    }
    dc_ = TMemoryDC(print.hDC);
    Copies = print.nCopies;
    return true;
}

TModalResult MessageDialog(const std::wstring& text, TMessageKind kind, unsigned buttons, const std::wstring& caption) {
    const TKindLook look = LookOf(kind);
    TFormPtr<TForm> box = CreateForm<TForm>(Application().MainForm());
    box->SetBorderStyle(TBorderStyle::Dialog);
    box->Position = Application().MainForm() != nullptr ? TFormPosition::OwnerFormCenter : TFormPosition::ScreenCenter;
    box->SetCaption(!caption.empty() ? caption : Application().Title().empty() ? look.Caption : Application().Title());
    box->SetStayOnTop(true);

    constexpr int margin = 12;
    constexpr int iconSize = 32;
    int textLeft = margin;
    if (look.Icon != nullptr) {
        TImage& icon = box->Make<TImage>();
        icon.SetBounds(margin, margin, iconSize, iconSize);
        icon.SetIcon(TIconHandle(CopyIcon(LoadIconW(nullptr, look.Icon))));
        textLeft += iconSize + margin;
    }
    TStaticText& message = box->Make<TStaticText>();
    message.SetBounds(textLeft, margin, 360, 13);
    message.SetText(text);

    std::vector<TButton*> made;
    for (const TButtonKind& kindOfButton : ButtonKinds) {
        if ((buttons & kindOfButton.Flag) != 0) {
            TButton& button = box->Make<TButton>(kindOfButton.Caption);
            button.Name = kindOfButton.Caption;
            button.ModalResult = kindOfButton.Result;
            made.push_back(&button);
        }
    }
    if (made.empty()) {
        TButton& button = box->Make<TButton>(L"OK");
        button.ModalResult = TModalResult::Ok;
        made.push_back(&button);
    }
    made.front()->SetDefault(true);
    for (const TModalResult escape : {TModalResult::Cancel, TModalResult::No, TModalResult::Ok}) {
        const auto found = std::find_if(made.begin(), made.end(), [&](TButton* b) { return b->ModalResult == escape; });
        if (found != made.end()) {
            (*found)->SetCancel(true);
            break;
        }
    }

    constexpr int buttonHeight = 25;
    constexpr int gap = 6;
    int rowWidth = 0;
    for (TButton* button : made) {
        const TWindowDC screen = ClientDC(nullptr);
        const TSelect font(screen.Get().Dc, button->FontHandle());
        RECT measured{};
        const std::wstring label = button->Text();
        DrawTextW(screen.Get().Dc, label.c_str(), static_cast<int>(label.size()), &measured,
                  DT_SINGLELINE | DT_CALCRECT);
        button->SetWidth(std::max<int>(75, measured.right + 20));
        rowWidth += button->Width() + gap;
    }
    rowWidth -= gap;
    const int textBottom = std::max(margin + iconSize, message.Bottom());
    const int clientWidth = std::max(message.Right() + margin, rowWidth + 2 * margin);
    int x = (clientWidth - rowWidth) / 2;
    for (TButton* button : made) {
        button->SetBounds(x, textBottom + margin, button->Width(), buttonHeight);
        x += button->Width() + gap;
    }
    box->SetClientSize(clientWidth, textBottom + 2 * margin + buttonHeight);
    box->SetActiveControl(made.front());
    MessageBeep(look.Sound);
    return box->ShowModal();
}

TStayOnTopPause::TStayOnTopPause() {
    EnumThreadWindows(GetCurrentThreadId(), CollectStayOnTop, reinterpret_cast<LPARAM>(&paused_));
    for (const HWND window : paused_) {
        SetWindowPos(window, HWND_NOTOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    }
}

TStayOnTopPause::~TStayOnTopPause() {
    for (const HWND window : paused_) {
        if (IsWindow(window)) {
            SetWindowPos(window, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        }
    }
}
