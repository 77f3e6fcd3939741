#pragma once

#include <windows.h>

#include "toolkit/form.h"
#include "ui/max_installations.h"

#include <functional>
#include <vector>

class TBitBtn;
class TButton;
class TCheckBox;

// The small window that offers the 3ds Max installations found, then "Manual" for a folder of the user's choice, a
// switch between each installation's own folder and the user's folder, and "Cancel".
class TMaxChooser : public TForm {
public:
    // `prompt` is handed to every installation: the elevated copy then waits for Enter before it ends.
    TMaxChooser(TForm* owner, std::vector<TMaxChoice> choices, bool prompt);

    // Installs into a choice, or with none into a folder that the user picks; true closes the window.
    std::function<bool(HWND owner, bool prompt, bool useLocal, const T3dsDirs* dirs)> OnInstall;

    // One button per choice, then "Manual".
    const std::vector<TBitBtn*>& ChoiceButtons() const { return buttons_; }
    TCheckBox& UseLocalBox() const { return *useLocal_; }
    TButton& ButtonCancel() const { return *cancel_; }
    bool Prompt() const { return prompt_; }

    // What a click on a button of ChoiceButtons does.
    void ChoiceClick(std::size_t index);

private:
    TBitBtn& AddChooserButton(const std::wstring& caption, const std::wstring& hint, const std::wstring& iconFile,
                              int iconIndex);

    std::vector<TMaxChoice> choices_;
    bool prompt_;
    std::vector<TBitBtn*> buttons_;
    TCheckBox* useLocal_ = nullptr;
    TButton* cancel_ = nullptr;
    // The running top of the next row.
    int y_ = 0;
};
