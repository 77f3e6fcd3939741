#pragma once

#include <windows.h>

#include "toolkit/control.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class TForm;

struct TShortCut {
    WORD Key = 0;
    TShiftState Shift;

    explicit operator bool() const { return Key != 0; }
    bool operator==(const TShortCut&) const = default;
};

// "Ctrl+Shift+F5" and the like, as a menu shows it.
std::wstring ShortCutText(TShortCut shortCut);

class TMenuItem {
public:
    TMenuItem() = default;
    explicit TMenuItem(std::wstring caption) : Caption(std::move(caption)) {}
    TMenuItem(const TMenuItem&) = delete;
    TMenuItem& operator=(const TMenuItem&) = delete;

    // "-" makes a separator.
    std::wstring Caption;
    TShortCut ShortCut;
    bool Enabled = true;
    bool Visible = true;
    // A check mark; setting it fires nothing.
    bool Checked = false;
    // Shows the check as a dot.
    bool RadioItem = false;
    // Drawn bold; a double click elsewhere often does what it does.
    bool Default = false;
    int ImageIndex = -1;
    std::intptr_t Tag = 0;
    std::wstring Hint;
    std::function<void(TMenuItem& sender)> OnClick;

    TMenuItem& Add(std::wstring caption);
    void Remove(TMenuItem& item);
    void Clear() { items_.clear(); }
    const std::vector<std::unique_ptr<TMenuItem>>& Items() const { return items_; }
    TMenuItem* Parent() const { return parent_; }
    TMenuItem* Find(TShortCut shortCut);
    void Click();

private:
    std::vector<std::unique_ptr<TMenuItem>> items_;
    TMenuItem* parent_ = nullptr;
};

// A context menu, made afresh from its items each time it opens. A menu given a form answers its shortcuts there.
class TPopupMenu {
public:
    explicit TPopupMenu(TForm* owner = nullptr);
    ~TPopupMenu();
    TPopupMenu(const TPopupMenu&) = delete;
    TPopupMenu& operator=(const TPopupMenu&) = delete;

    TMenuItem& Items() { return root_; }
    // Images of the items, by ImageIndex; not owned.
    HIMAGELIST Images = nullptr;
    std::function<void(TPopupMenu& sender)> OnPopup;

    // Runs OnPopup, shows the menu at a screen point, and clicks the item chosen, after the menu has closed.
    void Popup(int x, int y);
    // The menu while it shows, for a look from outside; null otherwise.
    HMENU Handle() const { return shown_; }
    // Clicks the enabled item with that shortcut; true when there was one.
    bool DispatchShortCut(WORD key, TShiftState shift);

private:
    TForm* owner_;
    TMenuItem root_;
    HMENU shown_ = nullptr;
};
