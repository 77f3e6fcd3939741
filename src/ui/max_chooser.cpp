#include "ui/max_chooser.h"

#include "core/paths.h"
#include "toolkit/bitmap_button.h"
#include "toolkit/button.h"
#include "toolkit/check_box.h"
#include "toolkit/gdi_handles.h"

#include <shellapi.h>

namespace {

constexpr int ChooserWidth = 214;
constexpr int Margin = 8;
constexpr int ButtonWidth = 200;
constexpr int CheckBoxHeight = 17;
constexpr int CancelWidth = 75;
constexpr int CancelHeight = 25;

// The large icon of that index in a program or library, or none.
TIconHandle ExtractLargeIcon(const std::wstring& file, int index) {
    HICON large = nullptr;
    if (ExtractIconExW(file.c_str(), index, &large, nullptr, 1) == 0 || large == nullptr) {
        return {};
    }
    return TIconHandle(large);
}

} // namespace

TMaxChooser::TMaxChooser(TForm* owner, std::vector<TMaxChoice> choices, bool prompt)
    : TForm(owner), choices_(std::move(choices)), prompt_(prompt) {
    Name = L"MaxChooser";
    SetFont({L"Tahoma", PointsHeight(8)});
    SetCaption(L"3ds Max Integration");
    SetBorderStyle(TBorderStyle::Single);
    SetBorderIcons({.SystemMenu = true, .Minimize = false, .Maximize = false});
    Position = TFormPosition::OwnerFormCenter;

    for (const TMaxChoice& choice : choices_) {
        AddChooserButton(choice.Caption, {}, IncludeTrailingBackslashW(choice.Dirs.RootDir) + L"3dsmax.exe", 1);
    }
    AddChooserButton(L"Manual", L"Select 3ds Max folder Manually", L"shell32.dll", 3);

    useLocal_ = &Make<TCheckBox>(L"Use local user folder");
    useLocal_->Name = L"CheckBoxUseLocal";
    useLocal_->TabStop = true;
    useLocal_->SetBounds(Margin, y_ + Margin, ButtonWidth, CheckBoxHeight);
    useLocal_->SetChecked(true);
    y_ += Margin + CheckBoxHeight;

    // On a line of its own below the check box, whose caption would run under it beside.
    cancel_ = &Make<TButton>(L"Cancel");
    cancel_->Name = L"ButtonCancel";
    cancel_->TabStop = true;
    cancel_->ModalResult = TModalResult::Cancel;
    cancel_->SetCancel(true);
    cancel_->SetBounds(ChooserWidth - Margin - CancelWidth, y_ + Margin, CancelWidth, CancelHeight);
    y_ += Margin + CancelHeight;
    SetClientSize(ChooserWidth, y_ + Margin);
    SetActiveControl(useLocal_);
}

TBitBtn& TMaxChooser::AddChooserButton(const std::wstring& caption, const std::wstring& hint,
                                       const std::wstring& iconFile, int iconIndex) {
    const int iconSize = GetSystemMetrics(SM_CXICON);
    TBitBtn& button = Make<TBitBtn>(caption);
    button.Name = L"ButtonChoice" + std::to_wstring(buttons_.size());
    button.TabStop = true;
    button.Hint = hint;
    button.Margin = Margin;
    button.SetBounds(Margin, y_ + Margin, ButtonWidth, iconSize + 16);
    if (TIconHandle icon = ExtractLargeIcon(iconFile, iconIndex)) {
        button.SetGlyph(std::move(icon), iconSize);
    }
    const std::size_t index = buttons_.size();
    button.OnClick = [this, index](TControl&) { ChoiceClick(index); };
    buttons_.push_back(&button);
    y_ += iconSize + 16 + Margin;
    return button;
}

void TMaxChooser::ChoiceClick(std::size_t index) {
    if (!OnInstall || index >= buttons_.size()) {
        return;
    }
    const T3dsDirs* dirs = index < choices_.size() ? &choices_[index].Dirs : nullptr;
    if (OnInstall(Handle(), prompt_, useLocal_->Checked(), dirs)) {
        SetModalResult(TModalResult::Ok);
    }
}
