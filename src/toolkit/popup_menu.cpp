/*
 * Builds a Windows menu from a tree of items, shows it and clicks the item chosen. Popup first
 * lets OnPopup adjust the tree, then AddItems copies it into menu handles and records in `byId`
 * which item each command number means. While the menu tracks, a hook on the application's window
 * measures and draws the item pictures. Shortcuts take another path: they search the same tree
 * through Find and need no open menu.
 */
#include "toolkit/popup_menu.h"

#include "toolkit/application.h"
#include "toolkit/form.h"

#include <commctrl.h>

namespace {

void DestroyMenuHandle(HMENU menu) {
    DestroyMenu(menu);
}
using TMenuHandle = THandle<HMENU, DestroyMenuHandle>;

// Digits and letters have key codes equal to their characters. F5 is VK_F1 + 4 and so gives "F5";
// a key without a name shows as # and its code.
std::wstring KeyName(WORD key) {
    if ((key >= '0' && key <= '9') || (key >= 'A' && key <= 'Z')) {
        return std::wstring(1, static_cast<wchar_t>(key));
    }
    if (key >= VK_F1 && key <= VK_F24) {
        return L"F" + std::to_wstring(key - VK_F1 + 1);
    }
    static constexpr std::pair<WORD, const wchar_t*> names[] = {
        {VK_DELETE, L"Del"}, {VK_INSERT, L"Ins"},    {VK_RETURN, L"Enter"}, {VK_ESCAPE, L"Esc"}, {VK_BACK, L"BkSp"},
        {VK_TAB, L"Tab"},    {VK_SPACE, L"Space"},   {VK_HOME, L"Home"},    {VK_END, L"End"},    {VK_PRIOR, L"PgUp"},
        {VK_NEXT, L"PgDn"},  {VK_LEFT, L"Left"},     {VK_RIGHT, L"Right"},  {VK_UP, L"Up"},      {VK_DOWN, L"Down"},
        {VK_ADD, L"Num +"},  {VK_SUBTRACT, L"Num -"}};
    for (const auto& [code, name] : names) {
        if (code == key) {
            return name;
        }
    }
    return L"#" + std::to_wstring(key);
}

// Submenus share `byId`, so numbers are unique across the whole tree. Hidden items and separators
// get none: Open, a separator and Save become 1, none and 2.
void AddItems(HMENU menu, const TMenuItem& parent, std::vector<TMenuItem*>& byId, bool withImages) {
    for (const auto& item : parent.Items()) {
        if (!item->Visible) {
            continue;
        }
        MENUITEMINFOW info{sizeof(info)};
        if (item->Caption == L"-") {
            info.fMask = MIIM_FTYPE;
            info.fType = MFT_SEPARATOR;
            InsertMenuItemW(menu, GetMenuItemCount(menu), TRUE, &info);
            continue;
        }
        std::wstring text = item->Caption;
        if (item->ShortCut) {
            // The tab makes Windows set the shortcut in a column of its own.
            text += L"\t" + ShortCutText(item->ShortCut);
        }
        byId.push_back(item.get());
        info.fMask = MIIM_FTYPE | MIIM_STATE | MIIM_ID | MIIM_STRING | MIIM_DATA;
        info.fType = item->RadioItem ? MFT_RADIOCHECK : 0;
        info.fState =
            (item->Checked ? MFS_CHECKED : 0) | (item->Enabled ? 0 : MFS_DISABLED) | (item->Default ? MFS_DEFAULT : 0);
        // Taken after the push, so numbering starts at 1 and leaves 0 to mean that nothing was
        // chosen.
        info.wID = static_cast<UINT>(byId.size());
        info.dwItemData = reinterpret_cast<ULONG_PTR>(item.get());
        info.dwTypeData = text.data();
        if (withImages && item->ImageIndex >= 0) {
            info.fMask |= MIIM_BITMAP;
            // Makes Windows ask the owner window for the picture; dwItemData tells the drawing
            // hook which item is meant.
            info.hbmpItem = HBMMENU_CALLBACK;
        }
        if (!item->Items().empty()) {
            info.fMask |= MIIM_SUBMENU;
            // Once attached, the submenu belongs to its parent, and DestroyMenu on the top menu
            // frees it too.
            info.hSubMenu = CreatePopupMenu();
            AddItems(info.hSubMenu, *item, byId, withImages);
        }
        InsertMenuItemW(menu, GetMenuItemCount(menu), TRUE, &info);
    }
}

} // namespace

std::wstring ShortCutText(TShortCut shortCut) {
    std::wstring text;
    if (shortCut.Shift.Has(TShiftState::Ctrl)) {
        text += L"Ctrl+";
    }
    if (shortCut.Shift.Has(TShiftState::Shift)) {
        text += L"Shift+";
    }
    if (shortCut.Shift.Has(TShiftState::Alt)) {
        text += L"Alt+";
    }
    return text + KeyName(shortCut.Key);
}

// Items live on the heap, so the returned reference stays valid when later additions move the
// vector.
TMenuItem& TMenuItem::Add(std::wstring caption) {
    items_.push_back(std::make_unique<TMenuItem>(std::move(caption)));
    items_.back()->parent_ = this;
    return *items_.back();
}

// Looks among direct children only and destroys the item with its submenu; the caller's reference
// is dead afterwards.
void TMenuItem::Remove(TMenuItem& item) {
    std::erase_if(items_, [&](const auto& i) { return i.get() == &item; });
}

// Depth first: an item is tested before its submenu, and that before the next sibling. The first
// match wins, whether or not it is visible or enabled.
TMenuItem* TMenuItem::Find(TShortCut shortCut) {
    for (const auto& item : items_) {
        if (item->ShortCut == shortCut) {
            return item.get();
        }
        if (TMenuItem* inner = item->Find(shortCut)) {
            return inner;
        }
    }
    return nullptr;
}

void TMenuItem::Click() {
    if (OnClick) {
        OnClick(*this);
    }
}

TPopupMenu::TPopupMenu(TForm* owner) : owner_(owner) {
    if (owner_ != nullptr) {
        owner_->AddMenu(*this);
    }
}

// The form is called here again, so it must outlive the menu.
TPopupMenu::~TPopupMenu() {
    if (owner_ != nullptr) {
        owner_->RemoveMenu(*this);
    }
}

bool TPopupMenu::DispatchShortCut(WORD key, TShiftState shift) {
    TMenuItem* item = root_.Find({key, shift});
    if (item == nullptr || !item->Enabled) {
        return false;
    }
    item->Click();
    return true;
}

void TPopupMenu::Popup(int x, int y) {
    // Has to run before AddItems, or changes the handler makes to the items would not show this
    // time.
    if (OnPopup) {
        OnPopup(*this);
    }
    const TMenuHandle menu(CreatePopupMenu());
    std::vector<TMenuItem*> byId;
    AddItems(menu.Get(), root_, byId, Images != nullptr);
    // Item pictures are drawn by the owner window, which is the application's.
    int iconWidth = 16;
    int iconHeight = 16;
    if (Images != nullptr) {
        ImageList_GetIconSize(Images, &iconWidth, &iconHeight);
    }
    // The hook captures locals by reference, so it must be removed before Popup returns. Other
    // messages, and owner-drawn controls that are not menus, are left unhandled by returning
    // false.
    const int hook = Application().AddMessageHook([&](UINT message, WPARAM, LPARAM lParam, LRESULT& result) {
        if (message == WM_MEASUREITEM) {
            auto& measure = *reinterpret_cast<MEASUREITEMSTRUCT*>(lParam);
            if (measure.CtlType != ODT_MENU) {
                return false;
            }
            measure.itemWidth = static_cast<UINT>(iconWidth);
            measure.itemHeight = static_cast<UINT>(iconHeight);
            result = TRUE;
            return true;
        }
        if (message == WM_DRAWITEM) {
            auto& draw = *reinterpret_cast<DRAWITEMSTRUCT*>(lParam);
            if (draw.CtlType != ODT_MENU) {
                return false;
            }
            const auto* item = reinterpret_cast<const TMenuItem*>(draw.itemData);
            // Centres the picture: a row from 10 to 32 with a 16-pixel icon gives 10 + (22 - 16) /
            // 2 = 13.
            const int top = draw.rcItem.top + (draw.rcItem.bottom - draw.rcItem.top - iconHeight) / 2;
            ImageList_Draw(Images, item->ImageIndex, draw.hDC, draw.rcItem.left, top,
                           item->Enabled ? ILD_TRANSPARENT : ILD_TRANSPARENT | ILD_BLEND50);
            result = TRUE;
            return true;
        }
        return false;
    });
    shown_ = menu.Get();
    // Blocks until the menu closes and, with TPM_RETURNCMD, returns the command number instead of
    // sending it. The items must stay alive meanwhile, as `byId` and the menu hold plain pointers
    // to them.
    const auto chosen = static_cast<UINT>(TrackPopupMenuEx(menu.Get(), TPM_RETURNCMD | TPM_RIGHTBUTTON | TPM_NONOTIFY,
                                                           x, y, Application().Handle(), nullptr));
    shown_ = nullptr;
    Application().RemoveMessageHook(hook);
    // Clicked only after the hook is gone and `shown_` is null, so the handler can open this menu
    // again.
    if (chosen > 0 && chosen <= byId.size()) {
        byId[chosen - 1]->Click();
    }
}
