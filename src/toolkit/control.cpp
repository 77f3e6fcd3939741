/*
 * Links toolkit controls to windows and does their layout, painting, mouse, keyboard and focus
 * work. A TWinControl owns a window and its children; a plain TControl has none and is painted and
 * given mouse input by its parent. Messages enter through one of two window procedures, which find
 * the object by a window property and call WindowProc; that reflects notifications to the child,
 * routes the mouse, raises events and ends in DefaultHandler. Layout flows from SetBounds through
 * the parent's Realign to ApplyBounds. Children are listed from back to front, an order that
 * painting, hit testing and layout share.
 */
#include "toolkit/control.h"

#include "toolkit/application.h"
#include "toolkit/form.h"

#include <commctrl.h>
#include <windowsx.h>

#include <algorithm>

namespace {

// The window property that holds the TWinControl pointer. It is set at creation and removed by
// Detach, after which FromHandle finds nothing.
const wchar_t* const ControlProperty = L"CandorixControl";

// Child windows need distinct identifiers for the messages that name a control by number.
int NextChildId() {
    static int next = 1000;
    return ++next;
}

// Lets a child paint as if its own corner were 0, 0. SaveDC and RestoreDC keep its origin,
// clipping and font from reaching the next sibling.
void PaintChild(HDC dc, TControl& child) {
    const int saved = SaveDC(dc);
    POINT origin{};
    GetViewportOrgEx(dc, &origin);
    // Added to the origin already there, since the device context may come with one: origin 10 and
    // Left 30 give 40.
    SetViewportOrgEx(dc, origin.x + child.Left(), origin.y + child.Top(), nullptr);
    IntersectClipRect(dc, 0, 0, child.Width(), child.Height());
    SelectObject(dc, child.FontHandle());
    child.Paint(dc);
    RestoreDC(dc, saved);
}

TMouseButton ButtonOf(UINT message) {
    switch (message) {
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
    case WM_RBUTTONDBLCLK:
        return TMouseButton::Right;
    case WM_MBUTTONDOWN:
    case WM_MBUTTONUP:
    case WM_MBUTTONDBLCLK:
        return TMouseButton::Middle;
    default:
        return TMouseButton::Left;
    }
}

// The wheel is left out because its message carries screen coordinates and has its own case in
// WindowProc.
bool IsMouseMessage(UINT message) {
    return message >= WM_MOUSEFIRST && message <= WM_MBUTTONDBLCLK && message != WM_MOUSEWHEEL;
}

} // namespace

TShiftState KeyboardShiftState() {
    TShiftState state;
    const std::pair<int, TShiftState> keys[] = {{VK_SHIFT, TShiftState::Shift},   {VK_MENU, TShiftState::Alt},
                                                {VK_CONTROL, TShiftState::Ctrl},  {VK_LBUTTON, TShiftState::Left},
                                                {VK_RBUTTON, TShiftState::Right}, {VK_MBUTTON, TShiftState::Middle}};
    for (const auto& [key, part] : keys) {
        // The high bit, which makes the value negative, means that the key is down; the low bit is
        // only the toggle state.
        if (GetKeyState(key) < 0) {
            state = state | part;
        }
    }
    return state;
}

TShiftState MouseShiftState(WPARAM keys) {
    TShiftState state;
    const std::pair<WPARAM, TShiftState> flags[] = {{MK_SHIFT, TShiftState::Shift},
                                                    {MK_CONTROL, TShiftState::Ctrl},
                                                    {MK_LBUTTON, TShiftState::Left},
                                                    {MK_RBUTTON, TShiftState::Right},
                                                    {MK_MBUTTON, TShiftState::Middle}};
    for (const auto& [flag, part] : flags) {
        if (keys & flag) {
            state = state | part;
        }
    }
    // The flags of a mouse message have no bit for Alt, so the keyboard is asked.
    if (GetKeyState(VK_MENU) < 0) {
        state = state | TShiftState::Alt;
    }
    return state;
}

LOGFONTW FontDescription(const TFontSpec& font) {
    LOGFONTW description{};
    description.lfHeight = font.Height;
    description.lfWeight = font.Bold ? FW_BOLD : FW_NORMAL;
    description.lfItalic = font.Italic;
    description.lfUnderline = font.Underline;
    description.lfCharSet = DEFAULT_CHARSET;
    // A face name longer than 31 characters is cut instead of raising the runtime's invalid
    // parameter error.
    wcsncpy_s(description.lfFaceName, font.Name.c_str(), _TRUNCATE);
    return description;
}

// TControl

TControl::TControl() = default;

TControl::TControl(TWinControl* parent) : parent_(parent) {}

// Clears the pointers to this control that the parent, the form and the application hold. The
// derived parts are already gone here, so a receiver may compare the address but must not expect a
// complete object.
TControl::~TControl() {
    if (parent_ != nullptr) {
        parent_->Forget(*this);
    }
    if (TForm* form = ParentForm()) {
        form->Forget(*this);
    }
    Application().Forget(*this);
}

// Looks above the control only, so a form does not find itself. The cast goes by the dynamic type,
// so a form whose destructor has already reached its base part is no longer found.
TForm* TControl::ParentForm() const {
    for (TWinControl* up = parent_; up != nullptr; up = up->Parent()) {
        if (auto* form = dynamic_cast<TForm*>(up)) {
            return form;
        }
    }
    return nullptr;
}

// Records the wanted bounds with the client size of the parent that they were meant for, then lets
// the parent place all its children. A control still under construction is not in the parent's
// list yet and gets its place when Adopt realigns.
void TControl::SetBounds(int left, int top, int width, int height) {
    layout_.Bounds = Constrain({left, top, width, height}, layout_.Constraints);
    if (parent_ != nullptr) {
        layout_.ParentWidth = parent_->ClientWidth();
        layout_.ParentHeight = parent_->ClientHeight();
        // During a layout run or under a lock Realign would return at once, so the bounds are
        // applied directly.
        if (!parent_->aligning_ && parent_->alignLock_ == 0) {
            parent_->Realign();
            return;
        }
    }
    ApplyBounds(layout_.Bounds);
}

void TControl::ApplyBounds(const TBounds& bounds) {
    if (bounds == bounds_) {
        return;
    }
    // Called once before and once after the change: a drawn control must have both its old and its
    // new place painted again.
    Invalidate();
    const bool resized = bounds.Width != bounds_.Width || bounds.Height != bounds_.Height;
    bounds_ = bounds;
    Invalidate();
    if (resized) {
        Resized();
    }
}

// Windows converts for a control with a window. A drawn one adds its own offset and asks its
// parent: at 10, 5 the point 2, 3 becomes 12, 8 there.
POINT TControl::ClientToScreen(POINT point) const {
    if (HWND window = Handle()) {
        ::ClientToScreen(window, &point);
        return point;
    }
    point.x += Left();
    point.y += Top();
    return parent_ != nullptr ? parent_->ClientToScreen(point) : point;
}

POINT TControl::ScreenToClient(POINT point) const {
    if (HWND window = Handle()) {
        ::ScreenToClient(window, &point);
        return point;
    }
    // The reverse order of ClientToScreen: first into the parent's coordinates, then minus the own
    // offset.
    if (parent_ != nullptr) {
        point = parent_->ScreenToClient(point);
    }
    point.x -= Left();
    point.y -= Top();
    return point;
}

void TControl::RealignParent() {
    if (parent_ != nullptr) {
        parent_->Realign();
    }
}

void TControl::SetAlign(TAlign align) {
    if (align != layout_.Align) {
        layout_.Align = align;
        RealignParent();
    }
}

void TControl::SetAnchors(TAnchors anchors) {
    layout_.Anchors = anchors;
    // Setting the present bounds again records the parent's present size, so the new anchors count
    // from here and not from an older size.
    SetBounds(Left(), Top(), Width(), Height());
}

void TControl::SetConstraints(const TConstraints& constraints) {
    layout_.Constraints = constraints;
    // The stored bounds were already limited by the old constraints, so loosening them does not
    // bring back a size asked for earlier.
    SetBounds(layout_.Bounds.Left, layout_.Bounds.Top, layout_.Bounds.Width, layout_.Bounds.Height);
}

void TControl::SetVisible(bool visible) {
    if (visible == visible_) {
        return;
    }
    visible_ = visible;
    layout_.Visible = visible;
    if (!visible) {
        // A drawn control leaves its picture behind unless the parent paints the place again.
        if (!IsWindowed() && parent_ != nullptr) {
            // Invalidate does nothing for a drawn control once visible_ is false, so the parent's
            // window is invalidated directly.
            const RECT rect = BoundsRect();
            InvalidateRect(parent_->Handle(), &rect, FALSE);
        }
    }
    VisibleChanged();
    if (visible) {
        Invalidate();
    }
    RealignParent();
}

// True only when the control and all its ancestors are visible; the topmost one also has to have a
// window that Windows reports as visible.
bool TControl::Showing() const {
    if (!visible_) {
        return false;
    }
    if (parent_ == nullptr) {
        return Handle() != nullptr && IsWindowVisible(Handle());
    }
    return parent_->Showing();
}

void TControl::SetEnabled(bool enabled) {
    if (enabled != enabled_) {
        enabled_ = enabled;
        EnabledChanged();
        Invalidate();
    }
}

// Gives the nearest font set on the way up, or the default one. The reference points into the
// control that owns the font, so do not keep it across a SetFont or SetParentFont there.
const TFontSpec& TControl::Font() const {
    static const TFontSpec defaultFont;
    if (font_) {
        return *font_;
    }
    return parent_ != nullptr ? parent_->Font() : defaultFont;
}

void TControl::SetFont(const TFontSpec& font) {
    font_ = font;
    FontChanged();
}

void TControl::SetParentFont() {
    font_.reset();
    FontChanged();
}

// Controls without a font of their own share the parent's handle, and TWinControl::FontChanged
// relies on that to tell them apart. The handle is made at first need and kept until FontChanged
// drops it.
HFONT TControl::FontHandle() const {
    if (!font_ && parent_ != nullptr) {
        return parent_->FontHandle();
    }
    if (!fontHandle_) {
        fontHandle_ = MakeFont(FontDescription(Font()));
    }
    return fontHandle_.Get();
}

void TControl::FontChanged() {
    fontHandle_.Reset();
    Invalidate();
}

COLORREF TControl::Color() const {
    if (color_) {
        return *color_;
    }
    return parent_ != nullptr ? parent_->Color() : GetSysColor(COLOR_BTNFACE);
}

void TControl::SetColor(COLORREF color) {
    color_ = color;
    Invalidate();
}

// Gives -1 without a parent and also for a control that the parent has not adopted yet.
int TControl::ChildIndex() const {
    if (parent_ == nullptr) {
        return -1;
    }
    const auto& siblings = parent_->Controls();
    for (std::size_t i = 0; i < siblings.size(); ++i) {
        if (siblings[i].get() == this) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

// The last child is painted last and hit first, so the front is the end of the list. The control
// must already be in its parent's list, because ChildIndex supplies the position.
void TControl::BringToFront() {
    if (parent_ == nullptr) {
        SetWindowPos(Handle(), HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
        return;
    }
    auto& siblings = parent_->children_;
    const auto at = siblings.begin() + ChildIndex();
    // Moves one element to the end and keeps the others in order: with a, b, c, d and b chosen the
    // list becomes a, c, d, b.
    std::rotate(at, at + 1, siblings.end());
    if (HWND window = Handle()) {
        SetWindowPos(window, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    }
    Invalidate();
    // The children are arranged in list order, so a new order can also change the layout.
    RealignParent();
}

void TControl::SendToBack() {
    if (parent_ == nullptr) {
        SetWindowPos(Handle(), HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        return;
    }
    auto& siblings = parent_->children_;
    const auto at = siblings.begin() + ChildIndex();
    // The mirror of BringToFront: with a, b, c, d and c chosen the list becomes c, a, b, d.
    std::rotate(siblings.begin(), at, at + 1);
    if (HWND window = Handle()) {
        SetWindowPos(window, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    }
    Invalidate();
    RealignParent();
}

// A control without a window can only have its rectangle in the parent's window painted again. The
// FALSE asks for no erasing, since PaintWindow fills the background itself.
void TControl::Invalidate() {
    if (parent_ != nullptr && parent_->Handle() != nullptr && visible_) {
        const RECT rect = BoundsRect();
        InvalidateRect(parent_->Handle(), &rect, FALSE);
    }
}

void TControl::Repaint() {
    Invalidate();
    if (parent_ != nullptr && parent_->Handle() != nullptr) {
        UpdateWindow(parent_->Handle());
    }
}

void TControl::SetText(const std::wstring& text) {
    if (text != text_) {
        text_ = text;
        TextChanged();
        Invalidate();
    }
}

void TControl::Click() {
    if (OnClick) {
        OnClick(*this);
    }
}

void TControl::DblClick() {
    if (OnDblClick) {
        OnDblClick(*this);
    }
}

void TControl::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
    if (OnMouseDown) {
        OnMouseDown(*this, button, shift, x, y);
    }
}

void TControl::MouseUp(TMouseButton button, TShiftState shift, int x, int y) {
    if (OnMouseUp) {
        OnMouseUp(*this, button, shift, x, y);
    }
}

void TControl::MouseMove(TShiftState shift, int x, int y) {
    if (OnMouseMove) {
        OnMouseMove(*this, shift, x, y);
    }
}

bool TControl::MouseWheel(TShiftState shift, int delta) {
    // False unless a handler says otherwise, and then WindowProc passes the wheel on to the
    // default handling.
    bool handled = false;
    if (OnMouseWheel) {
        OnMouseWheel(*this, shift, delta, handled);
    }
    return handled;
}

void TControl::Paint(HDC) {}

void TControl::FocusChanged(TWinControl*) {}

void TControl::Resized() {
    if (OnResize) {
        OnResize(*this);
    }
}

TControl::TCanvasDC TControl::Canvas() {
    return TCanvasDC(*this);
}

// A drawn control borrows its parent's device context, moved and clipped to its own rectangle, so
// it needs a parent with a window. The state is saved first, so that the destructor can undo the
// origin, the clipping and the font.
TControl::TCanvasDC::TCanvasDC(const TControl& control)
    : dc_(ClientDC(control.Handle() != nullptr ? control.Handle() : control.Parent()->Handle())) {
    saved_ = SaveDC(dc_.Get().Dc);
    if (control.Handle() == nullptr) {
        SetViewportOrgEx(dc_.Get().Dc, control.Left(), control.Top(), nullptr);
        IntersectClipRect(dc_.Get().Dc, 0, 0, control.Width(), control.Height());
    }
    SelectObject(dc_.Get().Dc, control.FontHandle());
}

TControl::TCanvasDC::TCanvasDC(TCanvasDC&& other) noexcept : dc_(std::move(other.dc_)), saved_(other.saved_) {}

TControl::TCanvasDC::~TCanvasDC() {
    if (dc_) {
        RestoreDC(dc_.Get().Dc, saved_);
    }
}

// Window procedures

LRESULT CALLBACK ToolkitWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    // The first message that carries the creation parameter. Storing the handle here and not after
    // CreateWindowExW lets WindowProc serve the remaining creation messages; anything earlier
    // finds no control and gets the default handling.
    if (message == WM_NCCREATE) {
        const auto* create = reinterpret_cast<const CREATESTRUCTW*>(lParam);
        if (auto* control = static_cast<TWinControl*>(create->lpCreateParams)) {
            control->handle_ = window;
            SetPropW(window, ControlProperty, control);
        }
    }
    TWinControl* control = TWinControl::FromHandle(window);
    if (control == nullptr) {
        return DefWindowProcW(window, message, wParam, lParam);
    }
    // No exception may travel through the system code that called this procedure, so it stops here
    // and goes to the application.
    try {
        return control->WindowProc(message, wParam, lParam);
    } catch (...) {
        Application().HandleException();
        return 0;
    }
}

LRESULT CALLBACK ToolkitSubclassProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR,
                                     DWORD_PTR data) {
    auto* control = reinterpret_cast<TWinControl*>(data);
    // Once Detach has removed the property the lookup fails, so a control being destroyed gets no
    // more messages even if the subclass were still called.
    if (control == nullptr || message == WM_NCDESTROY || TWinControl::FromHandle(window) != control) {
        return DefSubclassProc(window, message, wParam, lParam);
    }
    try {
        return control->WindowProc(message, wParam, lParam);
    } catch (...) {
        Application().HandleException();
        return 0;
    }
}

// Registers the class at the first call and never again, as the static is initialised once. The
// atom in the low word of the pointer stands for the class name, a form that CreateWindowExW
// accepts.
const wchar_t* ToolkitWindowClass() {
    static const ATOM atom = [] {
        WNDCLASSEXW windowClass{sizeof(windowClass)};
        // Without this style Windows sends no double-click messages, and DblClick would not fire
        // for these windows.
        windowClass.style = CS_DBLCLKS;
        windowClass.lpfnWndProc = ToolkitWindowProc;
        windowClass.hInstance = GetModuleHandleW(nullptr);
        windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
        windowClass.hIcon = LoadIconW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(1));
        windowClass.lpszClassName = L"CandorixWindow";
        return RegisterClassExW(&windowClass);
    }();
    return reinterpret_cast<const wchar_t*>(static_cast<std::uintptr_t>(atom));
}

// TWinControl

TWinControl::TWinControl(TWinControl& parent, const TWindowSpec& window) : TControl(&parent) {
    Create(parent.Handle(), window);
}

TWinControl::TWinControl(const TWindowSpec& window) {
    visible_ = false;
    layout_.Visible = false;
    Create(window.Owner, window);
}

// Without a class name the toolkit's own class is used, and the window procedure receives this
// object through the creation parameter. A system class gets the property and the subclass after
// it exists, so WindowProc does not see the messages of its creation.
void TWinControl::Create(HWND parentWindow, const TWindowSpec& window) {
    native_ = window.ClassName;
    const bool child = (window.Style & WS_CHILD) != 0;
    // For a child window the menu parameter carries the child's number instead, which
    // WM_MEASUREITEM later uses to name it.
    const auto menu = child ? reinterpret_cast<HMENU>(static_cast<INT_PTR>(NextChildId())) : nullptr;
    if (native_ == nullptr) {
        handle_ = CreateWindowExW(window.ExStyle, ToolkitWindowClass(), window.Text.c_str(), window.Style, 0, 0, 0, 0,
                                  parentWindow, menu, GetModuleHandleW(nullptr), this);
    } else {
        handle_ = CreateWindowExW(window.ExStyle, native_, window.Text.c_str(), window.Style, 0, 0, 0, 0, parentWindow,
                                  menu, GetModuleHandleW(nullptr), nullptr);
        if (handle_ != nullptr) {
            SetPropW(handle_, ControlProperty, this);
            SetWindowSubclass(handle_, ToolkitSubclassProc, 1, reinterpret_cast<DWORD_PTR>(this));
        }
    }
    if (handle_ == nullptr) {
        throw std::runtime_error("The system refused to create a window");
    }
    SendMessageW(handle_, WM_SETFONT, reinterpret_cast<WPARAM>(FontHandle()), FALSE);
    visible_ = (window.Style & WS_VISIBLE) != 0;
    layout_.Visible = visible_;
}

// The order matters. Detach comes first, so that no message reaches the half-destroyed object; the
// children go before the window, because DestroyWindow also destroys child windows and would leave
// the children with dead handles.
TWinControl::~TWinControl() {
    Detach();
    DestroyChildren();
    if (handle_ != nullptr) {
        DestroyWindow(handle_);
    }
}

// Removes children from the last to the first. It must run while tabOrder_ and mouseTarget_ still
// exist, since the destructor of a child calls Forget on this parent.
void TWinControl::DestroyChildren() {
    while (!children_.empty()) {
        children_.pop_back();
    }
}

void TWinControl::Detach() {
    if (handle_ != nullptr) {
        RemovePropW(handle_, ControlProperty);
        if (native_ != nullptr) {
            RemoveWindowSubclass(handle_, ToolkitSubclassProc, 1);
        }
    }
}

TWinControl* TWinControl::FromHandle(HWND window) {
    return window != nullptr ? static_cast<TWinControl*>(GetPropW(window, ControlProperty)) : nullptr;
}

// Climbs from a window to the nearest one that belongs to a control, so a window inside a system
// control, such as the edit field in a combo box, leads to the control around it.
TWinControl* TWinControl::FindControl(HWND window) {
    for (; window != nullptr; window = GetAncestor(window, GA_PARENT)) {
        if (TWinControl* control = FromHandle(window)) {
            return control;
        }
    }
    return nullptr;
}

// Takes ownership. The new child goes to the front of the stacking order and, if it has a window,
// to the end of the tab order.
void TWinControl::Adopt(std::unique_ptr<TControl> child) {
    if (auto* windowed = dynamic_cast<TWinControl*>(child.get())) {
        tabOrder_.push_back(windowed);
    }
    children_.push_back(std::move(child));
    // The child set its bounds before it was one of ours.
    Realign();
}

void TWinControl::Destroy(TControl& child) {
    const auto found =
        std::find_if(children_.begin(), children_.end(), [&](const auto& c) { return c.get() == &child; });
    if (found != children_.end()) {
        // Taken out of the list before it is destroyed, so that code run by its destructor meets
        // neither a null entry nor the dying child. A control that is not a child here is left
        // alone.
        std::unique_ptr<TControl> going = std::move(*found);
        children_.erase(found);
        going.reset();
        Realign();
    }
}

void TWinControl::Forget(TControl& child) {
    std::erase(tabOrder_, &child);
    // Otherwise the next message of a mouse drag would go to a destroyed control.
    if (mouseTarget_ == &child) {
        mouseTarget_ = nullptr;
    }
}

TControl* TWinControl::DrawnControlAt(POINT point) const {
    // Runs backwards, because the last child lies on top. Hidden and disabled children are passed
    // over, so the point can fall to one below them.
    for (auto it = children_.rbegin(); it != children_.rend(); ++it) {
        TControl& child = **it;
        const RECT rect = child.BoundsRect();
        if (!child.IsWindowed() && child.Visible() && child.Enabled() && PtInRect(&rect, point)) {
            return &child;
        }
    }
    return nullptr;
}

int TWinControl::ClientWidth() const {
    RECT rect{};
    GetClientRect(handle_, &rect);
    return rect.right;
}

int TWinControl::ClientHeight() const {
    RECT rect{};
    GetClientRect(handle_, &rect);
    return rect.bottom;
}

TBounds TWinControl::AlignArea() const {
    return {0, 0, ClientWidth(), ClientHeight()};
}

void TWinControl::EnableAlign() {
    // The lock counts: from 2 the first call only goes to 1, and the second reaches 0 and
    // arranges. A call without a lock does nothing.
    if (alignLock_ > 0 && --alignLock_ == 0) {
        Realign();
    }
}

// Copies the children's layout data, lets ArrangeChildren work out all the places, then applies
// them. aligning_ stops a new run when a child that is being placed sets bounds or asks for
// another layout.
void TWinControl::Realign() {
    if (alignLock_ > 0 || aligning_ || handle_ == nullptr) {
        return;
    }
    aligning_ = true;
    std::vector<TLayoutItem> items;
    items.reserve(children_.size());
    for (const auto& child : children_) {
        items.push_back(child->layout_);
    }
    const std::vector<TBounds> placed = ArrangeChildren(ClientWidth(), ClientHeight(), AlignArea(), items);
    // A child's own layout may change the list, so the children are taken as they were.
    std::vector<TControl*> targets;
    for (const auto& child : children_) {
        targets.push_back(child.get());
    }
    for (std::size_t i = 0; i < targets.size(); ++i) {
        // Only an aligned child takes its computed place as its wanted one. The others keep the
        // bounds and parent size of their last SetBounds, so repeated resizing starts from the
        // same values and rounding does not add up.
        if (targets[i]->layout_.Align != TAlign::None) {
            targets[i]->layout_.Bounds = placed[i];
        }
        targets[i]->ApplyBounds(placed[i]);
    }
    aligning_ = false;
}

void TWinControl::ApplyBounds(const TBounds& bounds) {
    if (bounds == bounds_) {
        return;
    }
    // bounds_ is not set here: WM_WINDOWPOSCHANGED stores what the window really got, after
    // WM_WINDOWPOSCHANGING has limited or refused the size.
    SetWindowPos(handle_, nullptr, bounds.Left, bounds.Top, bounds.Width, bounds.Height, SWP_NOZORDER | SWP_NOACTIVATE);
}

int TWinControl::TabOrder() const {
    if (parent_ == nullptr) {
        return -1;
    }
    const auto& order = parent_->tabOrder_;
    const auto found = std::find(order.begin(), order.end(), this);
    return found == order.end() ? -1 : static_cast<int>(found - order.begin());
}

void TWinControl::SetTabOrder(int order) {
    if (parent_ == nullptr) {
        return;
    }
    auto& list = parent_->tabOrder_;
    // Removed first, so that the limit is the number of the others: among 4 controls an order of 9
    // becomes 3, the last place.
    std::erase(list, this);
    order = std::clamp(order, 0, static_cast<int>(list.size()));
    list.insert(list.begin() + order, this);
}

// With recursive set, a control is followed at once by everything inside it, before its next
// sibling.
std::vector<TWinControl*> TWinControl::TabList(bool recursive) const {
    std::vector<TWinControl*> list;
    for (TWinControl* child : tabOrder_) {
        list.push_back(child);
        if (recursive) {
            const std::vector<TWinControl*> inner = child->TabList(true);
            list.insert(list.end(), inner.begin(), inner.end());
        }
    }
    return list;
}

// One hidden or disabled ancestor is enough to refuse the focus, so the whole chain up to the form
// is checked.
bool TWinControl::CanFocus() const {
    for (const TControl* up = this; up != nullptr; up = up->Parent()) {
        if (!up->Visible() || !up->Enabled()) {
            return false;
        }
    }
    return handle_ != nullptr;
}

bool TWinControl::Focused() const {
    return handle_ != nullptr && GetFocus() == handle_;
}

void TWinControl::SetFocus() {
    // While the form is not showing, the control is only noted as the active one and the system
    // focus stays where it is.
    if (TForm* form = ParentForm(); form != nullptr && !form->Showing()) {
        form->SetActiveControl(this);
        return;
    }
    ::SetFocus(handle_);
}

bool TWinControl::MouseCapture() const {
    return GetCapture() == handle_;
}

void TWinControl::SetMouseCapture(bool capture) {
    if (capture) {
        SetCapture(handle_);
    } else if (MouseCapture()) {
        ReleaseCapture();
    }
}

std::wstring TWinControl::Text() const {
    // The reported length leaves out the terminating null and may be larger than the text, so the
    // text is cut to the number really copied.
    std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(handle_)) + 1, L'\0');
    text.resize(static_cast<std::size_t>(GetWindowTextW(handle_, text.data(), static_cast<int>(text.size()))));
    return text;
}

void TWinControl::SetText(const std::wstring& text) {
    // Compared with the window's own text, since the user may have edited it without the toolkit
    // storing anything.
    if (text != Text()) {
        SetWindowTextW(handle_, text.c_str());
        TextChanged();
    }
}

void TWinControl::Invalidate() {
    if (handle_ != nullptr) {
        // A system control relies on its background being erased; our own windows fill it
        // themselves, and erasing first would only flicker.
        InvalidateRect(handle_, nullptr, native_ != nullptr);
    }
}

void TWinControl::Resized() {
    // The children are placed before OnResize fires, so a handler sees the finished layout.
    Realign();
    TControl::Resized();
}

void TWinControl::VisibleChanged() {
    if (parent_ != nullptr) {
        // A child is shown without being activated; a window without a parent control is activated
        // when it appears.
        ShowWindow(handle_, visible_ ? SW_SHOWNA : SW_HIDE);
    } else {
        ShowWindow(handle_, visible_ ? SW_SHOW : SW_HIDE);
    }
}

void TWinControl::EnabledChanged() {
    EnableWindow(handle_, enabled_);
}

void TWinControl::FontChanged() {
    TControl::FontChanged();
    SendMessageW(handle_, WM_SETFONT, reinterpret_cast<WPARAM>(FontHandle()), TRUE);
    for (const auto& child : children_) {
        // Children that have no font of their own follow.
        if (child->FontHandle() == FontHandle()) {
            child->FontChanged();
        }
    }
}

void TWinControl::SetStyle(DWORD style, bool on) {
    const auto now = static_cast<DWORD>(GetWindowLongPtrW(handle_, GWL_STYLE));
    const DWORD next = on ? now | style : now & ~style;
    if (next != now) {
        SetWindowLongPtrW(handle_, GWL_STYLE, static_cast<LONG_PTR>(next));
        // Windows caches the frame styles; SWP_FRAMECHANGED makes it apply the new ones while
        // place, size and order stay as they are.
        SetWindowPos(handle_, nullptr, 0, 0, 0, 0,
                     SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
        Invalidate();
    }
}

void TWinControl::SetExStyle(DWORD style, bool on) {
    const auto now = static_cast<DWORD>(GetWindowLongPtrW(handle_, GWL_EXSTYLE));
    const DWORD next = on ? now | style : now & ~style;
    if (next != now) {
        SetWindowLongPtrW(handle_, GWL_EXSTYLE, static_cast<LONG_PTR>(next));
        SetWindowPos(handle_, nullptr, 0, 0, 0, 0,
                     SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
    }
}

void TWinControl::PaintBackground(HDC dc) {
    const TBrush brush = SolidBrush(Color());
    const RECT client = ClientRect();
    FillRect(dc, &client, brush.Get());
}

// Paints in layers: the background, the window's own picture, then the drawn children from back to
// front. Children with windows are left out because they get their own paint messages.
void TWinControl::PaintWindow(HDC dc) {
    SelectObject(dc, FontHandle());
    PaintBackground(dc);
    Paint(dc);
    RECT clip{};
    GetClipBox(dc, &clip);
    for (const auto& child : children_) {
        const RECT rect = child->BoundsRect();
        RECT common{};
        // Children outside the clip box are skipped, so a small update does not repaint them all.
        if (!child->IsWindowed() && child->Visible() && IntersectRect(&common, &rect, &clip)) {
            PaintChild(dc, *child);
        }
    }
}

// Serves three cases: a device context handed over in wParam, a system control that paints itself,
// and painting between BeginPaint and EndPaint, if wanted through a bitmap so that the screen
// changes in one step.
LRESULT TWinControl::PaintMessage(WPARAM wParam) {
    if (wParam != 0) {
        if (native_ != nullptr) {
            return DefaultHandler(WM_PAINT, wParam, 0);
        }
        PaintWindow(reinterpret_cast<HDC>(wParam));
        return 0;
    }
    if (native_ != nullptr && !DoubleBuffered) {
        return DefaultHandler(WM_PAINT, 0, 0);
    }
    PAINTSTRUCT paint{};
    const HDC dc = BeginPaint(handle_, &paint);
    if (DoubleBuffered) {
        const RECT client = ClientRect();
        const TMemoryDC memory(CreateCompatibleDC(dc));
        // A side of zero would make CreateCompatibleBitmap return a monochrome bitmap of one
        // pixel, so each side is at least 1.
        const TBitmap bitmap(
            CreateCompatibleBitmap(dc, std::max<LONG>(client.right, 1), std::max<LONG>(client.bottom, 1)));
        {
            // The selection ends with this block, before the bitmap and the memory context are
            // released. The bitmap covers the whole client area, so the same coordinates serve for
            // drawing and copying.
            const TSelect selected(memory.Get(), bitmap);
            IntersectClipRect(memory.Get(), paint.rcPaint.left, paint.rcPaint.top, paint.rcPaint.right,
                              paint.rcPaint.bottom);
            if (native_ != nullptr) {
                DefaultHandler(WM_ERASEBKGND, reinterpret_cast<WPARAM>(memory.Get()), 0);
                DefaultHandler(WM_PAINT, reinterpret_cast<WPARAM>(memory.Get()), 0);
            } else {
                PaintWindow(memory.Get());
            }
            BitBlt(dc, paint.rcPaint.left, paint.rcPaint.top, paint.rcPaint.right - paint.rcPaint.left,
                   paint.rcPaint.bottom - paint.rcPaint.top, memory.Get(), paint.rcPaint.left, paint.rcPaint.top,
                   SRCCOPY);
        }
    } else {
        PaintWindow(dc);
    }
    EndPaint(handle_, &paint);
    return 0;
}

// Turns a mouse message into the target's events; point is in the target's client coordinates. On
// release Click comes before MouseUp. False means that the message is not one of those served
// here.
bool TWinControl::HandleMouse(TControl& target, UINT message, WPARAM wParam, POINT point) {
    const TShiftState shift = MouseShiftState(wParam);
    const TMouseButton button = ButtonOf(message);
    switch (message) {
    case WM_MOUSEMOVE:
        target.MouseMove(shift, point.x, point.y);
        break;
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
        // Pressing another button while the left one is held also cancels the waiting click.
        target.clickPending_ = button == TMouseButton::Left;
        target.MouseDown(button, shift, point.x, point.y);
        break;
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDBLCLK:
    case WM_MBUTTONDBLCLK:
        if (button == TMouseButton::Left) {
            target.DblClick();
        }
        // clickPending_ stays unset here, so press, release, double-click, release gives one Click
        // and one DblClick, and the second release adds no further Click.
        target.MouseDown(button, shift | TShiftState::Double, point.x, point.y);
        break;
    case WM_LBUTTONUP:
    case WM_RBUTTONUP:
    case WM_MBUTTONUP: {
        const RECT client = target.ClientRect();
        // Native controls report their own clicks.
        const auto* windowed = dynamic_cast<const TWinControl*>(&target);
        const bool ownClicks = windowed == nullptr || windowed->OwnClass();
        // The exchange stands before the ownClicks test, so the mark is cleared for system
        // controls too. A release outside the target gives no click.
        if (button == TMouseButton::Left && std::exchange(target.clickPending_, false) && ownClicks &&
            PtInRect(&client, point)) {
            target.Click();
        }
        target.MouseUp(button, shift, point.x, point.y);
        break;
    }
    default:
        return false;
    }
    return true;
}

// Sends the message to the drawn child that was pressed, else to the one under the pointer, else
// to this window if it is of our own class. False leaves a system control to be served by
// WindowProc.
bool TWinControl::RouteMouse(UINT message, WPARAM wParam, LPARAM lParam) {
    const POINT point{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
    TControl* target = mouseTarget_ != nullptr ? mouseTarget_ : DrawnControlAt(point);
    const bool down = message == WM_LBUTTONDOWN || message == WM_RBUTTONDOWN || message == WM_MBUTTONDOWN ||
                      message == WM_LBUTTONDBLCLK || message == WM_RBUTTONDBLCLK || message == WM_MBUTTONDBLCLK;
    const bool up = message == WM_LBUTTONUP || message == WM_RBUTTONUP || message == WM_MBUTTONUP;
    // The flags of a release no longer include the released button. With left and right held,
    // releasing left leaves MK_RBUTTON, so the capture stays until the last button is up.
    const bool buttonsLeft = (wParam & (MK_LBUTTON | MK_RBUTTON | MK_MBUTTON)) != 0;
    if (target == nullptr) {
        if (OwnClass()) {
            if (down) {
                SetCapture(handle_);
            }
            HandleMouse(*this, message, wParam, point);
            if (up && !buttonsLeft && MouseCapture()) {
                ReleaseCapture();
            }
            return true;
        }
        return false;
    }
    if (down) {
        // Until all buttons are up the pressed child gets every mouse message routed here, even
        // with the pointer outside it; its coordinates may then be negative or exceed its size.
        mouseTarget_ = target;
        SetCapture(handle_);
    }
    HandleMouse(*target, message, wParam, {point.x - target->Left(), point.y - target->Top()});
    if (up && !buttonsLeft) {
        mouseTarget_ = nullptr;
        if (MouseCapture()) {
            ReleaseCapture();
        }
    }
    return true;
}

bool TWinControl::SetCursorMessage(HWND window, WORD hitTest) {
    // A child window's message can also arrive here through its parent chain; the child's cursor
    // is not decided by this window. Borders and captions keep the system's cursors.
    if (window != handle_ || hitTest != HTCLIENT) {
        return false;
    }
    // The first cursor that is not the default wins: the screen cursor, then the drawn child's
    // under the pointer, then the window's own. If all are default, the class or system control
    // decides.
    TCursor cursor = Application().ScreenCursor();
    if (cursor == Cursors::Default) {
        POINT point{};
        GetCursorPos(&point);
        ::ScreenToClient(handle_, &point);
        if (TControl* drawn = DrawnControlAt(point)) {
            cursor = drawn->Cursor();
        }
    }
    if (cursor == Cursors::Default) {
        cursor = Cursor();
    }
    if (cursor == Cursors::Default) {
        return false;
    }
    ::SetCursor(Application().CursorHandle(cursor));
    return true;
}

HBRUSH TWinControl::ControlColor(HDC dc) {
    const COLORREF color = Color();
    // The brush is a member because the control paints with it after this call has returned; it is
    // made anew only when the colour has changed.
    if (!colorBrush_ || colorBrushColor_ != color) {
        colorBrush_ = SolidBrush(color);
        colorBrushColor_ = color;
    }
    SetBkColor(dc, color);
    SetTextColor(dc, Font().Color);
    return colorBrush_.Get();
}

// Windows reports what happens in a control to the parent window, so this hands the report back to
// the child it concerns. result gets its usual value before the child is called; false lets the
// normal handling continue.
bool TWinControl::Reflect(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
    TWinControl* child = nullptr;
    switch (message) {
    case WM_COMMAND:
        // A zero lParam means a menu or an accelerator, which has no control behind it.
        if (lParam != 0 && (child = FromHandle(reinterpret_cast<HWND>(lParam))) != nullptr) {
            result = 0;
            return child->Command(HIWORD(wParam));
        }
        return false;
    case WM_NOTIFY: {
        auto& header = *reinterpret_cast<NMHDR*>(lParam);
        if ((child = FromHandle(header.hwndFrom)) != nullptr) {
            result = 0;
            return child->Notify(header, result);
        }
        return false;
    }
    case WM_DRAWITEM: {
        auto& item = *reinterpret_cast<DRAWITEMSTRUCT*>(lParam);
        if (item.CtlType != ODT_MENU && (child = FromHandle(item.hwndItem)) != nullptr) {
            result = TRUE;
            return child->DrawItem(item);
        }
        return false;
    }
    case WM_MEASUREITEM: {
        auto& item = *reinterpret_cast<MEASUREITEMSTRUCT*>(lParam);
        if (item.CtlType != ODT_MENU &&
            (child = FromHandle(GetDlgItem(handle_, static_cast<int>(item.CtlID)))) != nullptr) {
            result = TRUE;
            return child->MeasureItem(item);
        }
        return false;
    }
    case WM_HSCROLL:
    case WM_VSCROLL:
        if (lParam != 0 && (child = FromHandle(reinterpret_cast<HWND>(lParam))) != nullptr) {
            result = 0;
            return child->Scrolled(LOWORD(wParam));
        }
        return false;
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
        if ((child = FromHandle(reinterpret_cast<HWND>(lParam))) != nullptr) {
            // A null brush means that the control wants the system's colours, so the message goes
            // on to the default handling.
            if (const HBRUSH brush = child->ControlColor(reinterpret_cast<HDC>(wParam))) {
                result = reinterpret_cast<LRESULT>(brush);
                return true;
            }
        }
        return false;
    default:
        return false;
    }
}

LRESULT TWinControl::DefaultHandler(UINT message, WPARAM wParam, LPARAM lParam) {
    return native_ != nullptr ? DefSubclassProc(handle_, message, wParam, lParam)
                              : DefWindowProcW(handle_, message, wParam, lParam);
}

// Offers a key to the form before the control gets it; true means that it is used up. Shortcuts
// come first, then the navigation keys, unless the control claims them itself.
bool TWinControl::PreviewKey(WORD key, TShiftState shift) {
    TForm* form = dynamic_cast<TForm*>(this);
    if (form == nullptr) {
        form = ParentForm();
    }
    if (form == nullptr) {
        return false;
    }
    if (form->IsShortCut(key, shift)) {
        return true;
    }
    LPARAM mask = 0;
    switch (key) {
    case VK_TAB:
        mask = DLGC_WANTTAB;
        break;
    case VK_LEFT:
    case VK_RIGHT:
    case VK_UP:
    case VK_DOWN:
        mask = DLGC_WANTARROWS;
        break;
    case VK_RETURN:
    case VK_ESCAPE:
    case VK_EXECUTE:
    case VK_CANCEL:
        mask = DLGC_WANTALLKEYS;
        break;
    default:
        return false;
    }
    MSG message{handle_, WM_KEYDOWN, key, 0, 0, {}};
    // The message goes along because a control may answer differently for each key. A control that
    // answers DLGC_WANTTAB keeps Tab: the masked code is not zero, so DialogKey is not asked.
    const LRESULT code = SendMessageW(handle_, WM_GETDLGCODE, key, reinterpret_cast<LPARAM>(&message));
    return (code & mask) == 0 && form->DialogKey(key, shift);
}

void TWinControl::Enter() {
    if (OnEnter) {
        OnEnter(*this);
    }
}

void TWinControl::Exit() {
    if (OnExit) {
        OnExit(*this);
    }
}

void TWinControl::FocusChanged(TWinControl* focused) {
    for (const auto& child : children_) {
        child->FocusChanged(focused);
    }
}

// Reflected notifications come first, then the mouse, then the single messages. A case that breaks
// out of the switch still ends in DefaultHandler; one that returns keeps the message from it,
// unless it called it itself.
LRESULT TWinControl::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    LRESULT result = 0;
    if (Reflect(message, wParam, lParam, result)) {
        return result;
    }
    if (IsMouseMessage(message) && RouteMouse(message, wParam, lParam)) {
        // Our own windows are finished with the mouse here. A system control must still get the
        // message, or it would not react to the mouse.
        if (native_ == nullptr) {
            return 0;
        }
    } else if (IsMouseMessage(message) && native_ != nullptr) {
        // Only the events are raised; the capture is left to the system control, which manages its
        // own.
        HandleMouse(*this, message, wParam, {GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
    }
    switch (message) {
    case WM_PAINT:
        return PaintMessage(wParam);
    case WM_PRINTCLIENT:
        if (native_ == nullptr) {
            PaintWindow(reinterpret_cast<HDC>(wParam));
            return 0;
        }
        break;
    case WM_ERASEBKGND:
        // Says that the erasing is done: the paint that follows fills the background, in the
        // bitmap when double buffered.
        if (native_ == nullptr || DoubleBuffered) {
            return 1;
        }
        break;
    case WM_SETCURSOR:
        if (SetCursorMessage(reinterpret_cast<HWND>(wParam), LOWORD(lParam))) {
            return TRUE;
        }
        break;
    // Comes before the change, so the limits and OnCanResize hold for sizing by the user as well
    // as by code. Refusing blocks only the size; a move in the same message goes through.
    case WM_WINDOWPOSCHANGING: {
        auto& position = *reinterpret_cast<WINDOWPOS*>(lParam);
        if ((position.flags & SWP_NOSIZE) == 0 && (position.cx != Width() || position.cy != Height())) {
            const TBounds limited = Constrain({0, 0, position.cx, position.cy}, layout_.Constraints);
            int width = limited.Width;
            int height = limited.Height;
            bool resize = true;
            if (OnCanResize) {
                OnCanResize(*this, width, height, resize);
            }
            if (resize) {
                position.cx = width;
                position.cy = height;
            } else {
                position.flags |= SWP_NOSIZE;
            }
        }
        break;
    }
    case WM_WINDOWPOSCHANGED: {
        const auto& position = *reinterpret_cast<const WINDOWPOS*>(lParam);
        // Must be worked out before bounds_ is overwritten below, or old and new size would be
        // equal and Resized would not run.
        const bool resized = (position.flags & SWP_NOSIZE) == 0 && (position.cx != Width() || position.cy != Height());
        if ((position.flags & SWP_NOMOVE) == 0) {
            bounds_.Left = position.x;
            bounds_.Top = position.y;
        }
        if ((position.flags & SWP_NOSIZE) == 0) {
            bounds_.Width = position.cx;
            bounds_.Height = position.cy;
        }
        const LRESULT handled = DefaultHandler(message, wParam, lParam);
        if (resized) {
            Resized();
        }
        return handled;
    }
    // Resized is not called here, since WM_WINDOWPOSCHANGED has already done it.
    case WM_SIZE:
        return DefaultHandler(message, wParam, lParam);
    case WM_SETFOCUS:
        if (TForm* form = ParentForm()) {
            form->ControlFocused(this);
        }
        break;
    case WM_MOUSEWHEEL:
        if (MouseWheel(MouseShiftState(GET_KEYSTATE_WPARAM(wParam)), GET_WHEEL_DELTA_WPARAM(wParam))) {
            return 0;
        }
        break;
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
        if (OnKeyDown) {
            WORD key = static_cast<WORD>(wParam);
            // A handler swallows the key by setting it to 0. Any other change has no effect,
            // because wParam is passed on as it came.
            OnKeyDown(*this, key, KeyboardShiftState());
            if (key == 0) {
                return 0;
            }
        }
        break;
    case WM_KEYUP:
    case WM_SYSKEYUP:
        if (OnKeyUp) {
            WORD key = static_cast<WORD>(wParam);
            OnKeyUp(*this, key, KeyboardShiftState());
            if (key == 0) {
                return 0;
            }
        }
        break;
    case WM_CHAR:
        if (OnKeyPress) {
            auto key = static_cast<wchar_t>(wParam);
            OnKeyPress(*this, key);
            if (key == 0) {
                return 0;
            }
            // Unlike the key-down case, a replaced character does reach the control.
            wParam = key;
        }
        break;
    default:
        break;
    }
    return DefaultHandler(message, wParam, lParam);
}

// The device context belongs to the paint in progress, so a handler must not keep it after OnPaint
// returns.
void TCustomControl::Paint(HDC dc) {
    if (OnPaint) {
        OnPaint(*this, dc);
    }
}
