#pragma once

#include <windows.h>

#include "toolkit/gdi_handles.h"
#include "toolkit/layout.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class TControl;
class TWinControl;
class TForm;

// Keys and buttons held during an input event. Handlers compare the whole set, so that "Ctrl" means Ctrl alone.
struct TShiftState {
    unsigned Bits = 0;

    static const TShiftState None;
    static const TShiftState Shift;
    static const TShiftState Alt;
    static const TShiftState Ctrl;
    static const TShiftState Left;
    static const TShiftState Right;
    static const TShiftState Middle;
    static const TShiftState Double;

    constexpr bool Has(TShiftState part) const { return (Bits & part.Bits) == part.Bits && part.Bits != 0; }
    constexpr TShiftState operator|(TShiftState other) const { return {Bits | other.Bits}; }
    constexpr TShiftState Without(TShiftState other) const { return {Bits & ~other.Bits}; }
    constexpr bool operator==(const TShiftState&) const = default;
};

inline constexpr TShiftState TShiftState::None{0};
inline constexpr TShiftState TShiftState::Shift{1};
inline constexpr TShiftState TShiftState::Alt{2};
inline constexpr TShiftState TShiftState::Ctrl{4};
inline constexpr TShiftState TShiftState::Left{8};
inline constexpr TShiftState TShiftState::Right{16};
inline constexpr TShiftState TShiftState::Middle{32};
inline constexpr TShiftState TShiftState::Double{64};

// Modifier keys and mouse buttons as the keyboard state has them now.
TShiftState KeyboardShiftState();
// The same for a mouse message, whose word parameter tells the buttons and Shift and Ctrl as they were.
TShiftState MouseShiftState(WPARAM keys);

enum class TMouseButton : unsigned char { Left, Right, Middle };

// Screen cursors by number: the negative ones are the system's, the positive ones the program's own
// (TApplication::SetCursor).
using TCursor = int;
namespace Cursors {
inline constexpr TCursor Default = 0;
inline constexpr TCursor Arrow = -1;
inline constexpr TCursor Cross = -2;
inline constexpr TCursor IBeam = -3;
inline constexpr TCursor HourGlass = -4;
inline constexpr TCursor HandPoint = -5;
inline constexpr TCursor SizeWE = -6;
inline constexpr TCursor SizeNS = -7;
inline constexpr TCursor No = -8;
inline constexpr TCursor AppStart = -9;
} // namespace Cursors

// A size in points as a pixel height at the 96 dots per inch that the windows are laid out for.
constexpr int PointsHeight(int points) {
    return -(points * 96 + 36) / 72;
}

struct TFontSpec {
    std::wstring Name = L"Tahoma";
    // In pixels, as laid out, whatever the screen's DPI; negative: the height of the characters without their
    // internal leading, as in a font description.
    int Height = PointsHeight(8);
    bool Bold = false;
    bool Italic = false;
    bool Underline = false;
    COLORREF Color = RGB(0, 0, 0);

    bool operator==(const TFontSpec&) const = default;
};

LOGFONTW FontDescription(const TFontSpec& font);

using TNotifyEvent = std::function<void(TControl& sender)>;
using TMouseEvent = std::function<void(TControl& sender, TMouseButton button, TShiftState shift, int x, int y)>;
using TMouseMoveEvent = std::function<void(TControl& sender, TShiftState shift, int x, int y)>;
using TMouseWheelEvent = std::function<void(TControl& sender, TShiftState shift, int delta, bool& handled)>;
using TKeyEvent = std::function<void(TControl& sender, WORD& key, TShiftState shift)>;
using TKeyPressEvent = std::function<void(TControl& sender, wchar_t& key)>;
using TCanResizeEvent = std::function<void(TControl& sender, int& width, int& height, bool& resize)>;
using TPaintEvent = std::function<void(TControl& sender, HDC dc)>;

// A control inside a parent window. This base is drawn by its parent and gets its mouse input through it; TWinControl
// adds a window of its own. The parent owns its children.
class TControl {
public:
    virtual ~TControl();
    TControl(const TControl&) = delete;
    TControl& operator=(const TControl&) = delete;

    TWinControl* Parent() const { return parent_; }
    TForm* ParentForm() const;
    virtual HWND Handle() const { return nullptr; }

    std::wstring Name;
    std::intptr_t Tag = 0;

    int Left() const { return bounds_.Left; }
    int Top() const { return bounds_.Top; }
    int Width() const { return bounds_.Width; }
    int Height() const { return bounds_.Height; }
    int Right() const { return bounds_.Right(); }
    int Bottom() const { return bounds_.Bottom(); }
    TBounds Bounds() const { return bounds_; }
    RECT BoundsRect() const { return {bounds_.Left, bounds_.Top, bounds_.Right(), bounds_.Bottom()}; }
    RECT ClientRect() const { return {0, 0, ClientWidth(), ClientHeight()}; }
    virtual int ClientWidth() const { return bounds_.Width; }
    virtual int ClientHeight() const { return bounds_.Height; }
    void SetBounds(int left, int top, int width, int height);
    void SetTop(int top) { SetBounds(Left(), top, Width(), Height()); }
    void SetWidth(int width) { SetBounds(Left(), Top(), width, Height()); }
    void SetHeight(int height) { SetBounds(Left(), Top(), Width(), height); }
    POINT ClientToScreen(POINT point) const;
    POINT ScreenToClient(POINT point) const;

    TAlign Align() const { return layout_.Align; }
    void SetAlign(TAlign align);
    TAnchors Anchors() const { return layout_.Anchors; }
    void SetAnchors(TAnchors anchors);
    const TConstraints& Constraints() const { return layout_.Constraints; }
    void SetConstraints(const TConstraints& constraints);

    bool Visible() const { return visible_; }
    void SetVisible(bool visible);
    void Show() { SetVisible(true); }
    void Hide() { SetVisible(false); }
    // Visible with every parent up to a shown window.
    bool Showing() const;
    bool Enabled() const { return enabled_; }
    void SetEnabled(bool enabled);

    // The font is the parent's until one is set.
    const TFontSpec& Font() const;
    bool ParentFont() const { return !font_.has_value(); }
    void SetFont(const TFontSpec& font);
    void SetParentFont();
    HFONT FontHandle() const;
    COLORREF Color() const;
    void SetColor(COLORREF color);

    TCursor Cursor() const { return cursor_; }
    void SetCursor(TCursor cursor) { cursor_ = cursor; }

    // Lines of a hint are parted by CR.
    std::wstring Hint;
    bool ShowHint = true;

    // Position among the parent's children; later ones lie above.
    int ChildIndex() const;
    void BringToFront();
    void SendToBack();

    virtual void Invalidate();
    void Repaint();

    // The caption or text; windows hold it in UTF-16.
    virtual std::wstring Text() const { return text_; }
    virtual void SetText(const std::wstring& text);

    TNotifyEvent OnClick;
    TNotifyEvent OnDblClick;
    TMouseEvent OnMouseDown;
    TMouseEvent OnMouseUp;
    TMouseMoveEvent OnMouseMove;
    TMouseWheelEvent OnMouseWheel;
    TNotifyEvent OnResize;

    // Drawing with the control's origin and clip, also outside a paint.
    class TCanvasDC;
    TCanvasDC Canvas();

    // Entry points of input, public so that a parent can route to its drawn children.
    virtual void Click();
    virtual void DblClick();
    virtual void MouseDown(TMouseButton button, TShiftState shift, int x, int y);
    virtual void MouseUp(TMouseButton button, TShiftState shift, int x, int y);
    virtual void MouseMove(TShiftState shift, int x, int y);
    virtual bool MouseWheel(TShiftState shift, int delta);
    // Draws the control at the origin of `dc`.
    virtual void Paint(HDC dc);
    // Called on every control of a form when the focus moves there.
    virtual void FocusChanged(TWinControl* focused);
    virtual bool IsWindowed() const { return false; }

    // Of the bounds that layout works with; used by the parent.
    // Places the control where layout put it, without changing where anchors measure from.
    virtual void ApplyBounds(const TBounds& bounds);

protected:
    friend class TWinControl;
    explicit TControl(TWinControl* parent);
    // For a top-level window, which has no parent control.
    TControl();

    virtual void Resized();
    virtual void VisibleChanged() {}
    virtual void EnabledChanged() {}
    virtual void FontChanged();
    virtual void TextChanged() {}
    void RealignParent();

    TWinControl* parent_ = nullptr;
    TBounds bounds_;
    // A left press on the control that a release inside it makes a click.
    bool clickPending_ = false;
    TLayoutItem layout_;
    bool visible_ = true;
    bool enabled_ = true;
    std::wstring text_;

private:
    std::optional<TFontSpec> font_;
    std::optional<COLORREF> color_;
    mutable TFont fontHandle_;
    TCursor cursor_ = Cursors::Default;
};

class TControl::TCanvasDC {
public:
    explicit TCanvasDC(const TControl& control);
    ~TCanvasDC();
    TCanvasDC(TCanvasDC&& other) noexcept;
    TCanvasDC(const TCanvasDC&) = delete;
    TCanvasDC& operator=(const TCanvasDC&) = delete;
    TCanvasDC& operator=(TCanvasDC&&) = delete;
    HDC Get() const { return dc_.Get().Dc; }

private:
    TWindowDC dc_;
    int saved_ = 0;
};

// How a window is made: the system class (null for the toolkit's own) and its styles.
struct TWindowSpec {
    const wchar_t* ClassName = nullptr;
    DWORD Style = 0;
    DWORD ExStyle = 0;
    std::wstring Text;
    // A top-level window's owner.
    HWND Owner = nullptr;
};

// A control with a window of its own; it may hold children. Native controls are subclassed, and what they report to
// their parent comes back to them (Command, Notify and the rest).
class TWinControl : public TControl {
public:
    ~TWinControl() override;

    HWND Handle() const override { return handle_; }
    bool IsWindowed() const override { return true; }
    static TWinControl* FromHandle(HWND window);
    // The control of a window or of the nearest window above it that is one.
    static TWinControl* FindControl(HWND window);

    // Creates a child that this control owns: Make<TButton>(L"OK").
    template <typename T, typename... TArgs>
    T& Make(TArgs&&... args) {
        auto child = std::make_unique<T>(*this, std::forward<TArgs>(args)...);
        T& made = *child;
        Adopt(std::move(child));
        return made;
    }
    // Destroys a child and its children.
    void Destroy(TControl& child);
    const std::vector<std::unique_ptr<TControl>>& Controls() const { return children_; }
    // The topmost visible drawn child at a client point, or null.
    TControl* DrawnControlAt(POINT point) const;

    int ClientWidth() const override;
    int ClientHeight() const override;
    // The part of the client area that aligned children share.
    virtual TBounds AlignArea() const;
    void Realign();
    // Holds layout while many children change; the last end lays out once.
    void DisableAlign() { ++alignLock_; }
    void EnableAlign();

    bool TabStop = false;
    int TabOrder() const;
    void SetTabOrder(int order);
    // Windowed children in tab order, and all windowed descendants in that order, depth first.
    std::vector<TWinControl*> TabList(bool recursive) const;
    virtual bool CanFocus() const;
    bool Focused() const;
    void SetFocus();

    bool DoubleBuffered = false;
    bool MouseCapture() const;
    void SetMouseCapture(bool capture);

    std::wstring Text() const override;
    void SetText(const std::wstring& text) override;
    void Invalidate() override;
    void ApplyBounds(const TBounds& bounds) override;

    TNotifyEvent OnEnter;
    TNotifyEvent OnExit;
    TKeyEvent OnKeyDown;
    TKeyEvent OnKeyUp;
    TKeyPressEvent OnKeyPress;
    TCanResizeEvent OnCanResize;

    // Every message of the window passes here; derived controls take what they need and hand on the rest. The
    // window procedure around it catches every exception and shows it.
    virtual LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam);
    // The window's own handling of a message: the system class's, or DefWindowProc.
    LRESULT DefaultHandler(UINT message, WPARAM wParam, LPARAM lParam);

    // A key before the window gets it, as the message loop sees it: true when it was handled here. The default asks
    // the form to move the focus or press a button when the control does not want the key itself.
    virtual bool PreviewKey(WORD key, TShiftState shift);
    virtual void Enter();
    virtual void Exit();
    void FocusChanged(TWinControl* focused) override;

    // What a native control reports to its parent, brought back to it.
    virtual bool Command(WORD code) {
        (void)code;
        return false;
    }
    virtual bool Notify(NMHDR& header, LRESULT& result) {
        (void)header;
        (void)result;
        return false;
    }
    virtual bool DrawItem(DRAWITEMSTRUCT& item) {
        (void)item;
        return false;
    }
    virtual bool MeasureItem(MEASUREITEMSTRUCT& item) {
        (void)item;
        return false;
    }
    virtual bool Scrolled(WORD code) {
        (void)code;
        return false;
    }
    // A brush for the parent's WM_CTLCOLOR messages, null for the default.
    virtual HBRUSH ControlColor(HDC dc);

protected:
    TWinControl(TWinControl& parent, const TWindowSpec& window);
    // A top-level window.
    explicit TWinControl(const TWindowSpec& window);

    void Resized() override;
    void VisibleChanged() override;
    void EnabledChanged() override;
    void FontChanged() override;
    // Paints the background and the drawn children; own windows only.
    void PaintWindow(HDC dc);
    virtual void PaintBackground(HDC dc);
    // Whether a press of the left button captures the mouse; own windows do.
    bool OwnClass() const { return native_ == nullptr; }
    // Children go first, while the derived window that they may call is still whole.
    void DestroyChildren();
    void SetStyle(DWORD style, bool on);
    void SetExStyle(DWORD style, bool on);

private:
    friend LRESULT CALLBACK ToolkitWindowProc(HWND, UINT, WPARAM, LPARAM);
    friend LRESULT CALLBACK ToolkitSubclassProc(HWND, UINT, WPARAM, LPARAM, UINT_PTR, DWORD_PTR);
    void Create(HWND parentWindow, const TWindowSpec& window);
    void Adopt(std::unique_ptr<TControl> child);
    void Detach();
    void Forget(TControl& child);
    friend class TControl;
    bool RouteMouse(UINT message, WPARAM wParam, LPARAM lParam);
    bool HandleMouse(TControl& target, UINT message, WPARAM wParam, POINT point);
    LRESULT PaintMessage(WPARAM wParam);
    bool SetCursorMessage(HWND window, WORD hitTest);
    bool Reflect(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result);

    HWND handle_ = nullptr;
    const wchar_t* native_ = nullptr;
    std::vector<std::unique_ptr<TControl>> children_;
    std::vector<TWinControl*> tabOrder_;
    TControl* mouseTarget_ = nullptr;
    TBrush colorBrush_;
    COLORREF colorBrushColor_ = 0;
    int alignLock_ = 0;
    bool aligning_ = false;
};

// A windowed control that draws itself: the base of the toolkit's own controls and of the program's.
class TCustomControl : public TWinControl {
public:
    explicit TCustomControl(TWinControl& parent, DWORD style = 0, DWORD exStyle = 0)
        : TWinControl(parent, {nullptr, WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN | WS_CLIPSIBLINGS | style, exStyle}) {}

    TPaintEvent OnPaint;
    void Paint(HDC dc) override;
};

// One window class for all toolkit windows; registered on first use.
const wchar_t* ToolkitWindowClass();
