/*
 * Draws a group box that folds down to its caption bar and moves the panel it sits on, by dragging
 * or by an animated scroll. A scroll target goes from ScrollIntoView through ScrollParentTo and
 * DragTop to TAnimThread2::Request; Run wakes on an event, and Animate moves the panel in steps
 * that run on the main thread through Synchronize. The boxes share that one thread, so Forget has
 * to drop a panel before it goes away. Paint records the caption's rectangle, by which the mouse
 * handlers tell folding from dragging.
 */
#include "controls/group_box_ex.h"

#include "toolkit/application.h"
#include "toolkit/form.h"

#include <algorithm>
#include <system_error>

namespace {

// The boxes share one scroll thread, which lives from the first animated scroll until the last box goes.
std::unique_ptr<TAnimThread2> SharedScroll;
int LivingBoxes = 0;
// The cursor that was current when the last drag began, put back when it ends.
HCURSOR CursorBeforeDrag = nullptr;

TAnimThread2& SharedScrollThread() {
    if (!SharedScroll) {
        SharedScroll = std::make_unique<TAnimThread2>();
    }
    return *SharedScroll;
}

} // namespace

// The percentage is the share of b: 0 gives a and 100 gives b. A channel of 200 blended with 255
// at 40 gives (200 * 60 + 255 * 40) / 100 = 222.
COLORREF GroupBoxBlendColors(COLORREF a, COLORREF b, int percent) {
    const auto mix = [&](BYTE x, BYTE y) { return static_cast<BYTE>((x * (100 - percent) + y * percent) / 100); };
    return RGB(mix(GetRValue(a), GetRValue(b)), mix(GetGValue(a), GetGValue(b)), mix(GetBValue(a), GetBValue(b)));
}

// TAnimThread2

TAnimThread2::TAnimThread2()
    : quit_(CreateEventW(nullptr, FALSE, FALSE, nullptr)), go_(CreateEventW(nullptr, TRUE, FALSE, nullptr)),
      thread_([this](TThread& self) { Run(self); }) {
    // Run waits on both events at once, so they are made before the thread starts. The go event is
    // manual-reset: it stays set for a whole scroll, and Busy can look at it without using it up.
    thread_.Start();
}

TAnimThread2::~TAnimThread2() {
    {
        const std::lock_guard guard(lock_);
        stop_ = true;
        panel_ = nullptr;
        running_ = nullptr;
        ++generation_;
    }
    SetEvent(quit_.Get());
    // The thread's own destructor then waits for it.
}

// Only the latest request is kept. A pass already running goes on to its own target; the raised
// requests_ tells it to leave the go event set, so that this target follows.
void TAnimThread2::Request(TControl& panel, int targetTop) {
    const std::lock_guard guard(lock_);
    panel_ = &panel;
    target_ = targetTop;
    stop_ = false;
    ++requests_;
    SetEvent(go_.Get());
}

// A panel can be waiting in panel_, moving as running_, or both. For a moving one the generation
// changes too, so that a step still queued does not touch the panel.
void TAnimThread2::Forget(const TControl& panel) {
    const std::lock_guard guard(lock_);
    if (panel_ == &panel) {
        panel_ = nullptr;
    }
    if (running_ == &panel) {
        running_ = nullptr;
        stop_ = true;
        ++generation_;
    }
}

bool TAnimThread2::Busy() const {
    return WaitForSingleObject(go_.Get(), 0) == WAIT_OBJECT_0;
}

void TAnimThread2::Run(TThread& self) {
    while (!self.Terminated()) {
        // The quit event comes first because the wait reports the lowest signalled index, so
        // ending wins over a scroll still pending.
        const HANDLE events[] = {quit_.Get(), go_.Get()};
        const DWORD woken = WaitForMultipleObjects(2, events, FALSE, INFINITE);
        if (woken == WAIT_OBJECT_0) {
            return;
        }
        if (woken != WAIT_OBJECT_0 + 1) {
            throw std::system_error(static_cast<int>(GetLastError()), std::system_category());
        }
        Animate();
    }
}

void TAnimThread2::Animate() {
    TControl* panel = nullptr;
    int target = 0;
    unsigned generation = 0;
    unsigned requests = 0;
    {
        // One locked copy of the request: Request may overwrite the fields during the pass, and
        // the copies of generation_ and requests_ show later whether the panel was dropped or a
        // newer target came.
        const std::lock_guard guard(lock_);
        panel = running_ = panel_;
        target = target_;
        generation = generation_;
        requests = requests_;
    }
    // On the main thread: whether the panel is still the one to move, checked where Forget runs.
    const auto alive = [&] {
        const std::lock_guard guard(lock_);
        return generation_ == generation && panel != nullptr;
    };
    int top = target;
    Synchronize([&] {
        if (alive()) {
            top = panel->Top();
        }
    });
    if (top != target) {
        // Integer division loses the remainder: from 0 to -95 the step is -9, ten steps reach -90,
        // and the closing SetTop gives -95 exactly. A distance under 10 is one jump at the end.
        const int step = (target - top) / 10;
        for (int i = 0; i < 10; ++i) {
            {
                const std::lock_guard guard(lock_);
                if (stop_) {
                    return;
                }
            }
            Synchronize([&] {
                if (alive()) {
                    stepTop_ = panel->Top() + step;
                    panel->SetTop(stepTop_);
                }
            });
            Sleep(20);
        }
        Synchronize([&] {
            if (alive()) {
                stepTop_ = target;
                panel->SetTop(target);
            }
        });
    }
    // The comparison and the ResetEvent share one lock with Request; otherwise a request coming
    // between them would have its event cleared and would not run.
    const std::lock_guard guard(lock_);
    running_ = nullptr;
    // A request that came meanwhile leaves the go event set, so that the next wait returns at once for it.
    if (requests_ != requests) {
        return;
    }
    stop_ = true;
    ResetEvent(go_.Get());
}

// TGroupBoxEx

TGroupBoxEx::TGroupBoxEx(TWinControl& parent, const std::wstring& caption) : TGroupBox(parent, caption) {
    TabStop = true;
    heightExpanded_ = Height();
    ++LivingBoxes;
}

TGroupBoxEx::~TGroupBoxEx() {
    if (SharedScroll && Parent() != nullptr) {
        SharedScroll->Forget(*Parent());
    }
    if (--LivingBoxes == 0) {
        SharedScroll.reset();
    }
}

TAnimThread2* TGroupBoxEx::ScrollAnimation() {
    return SharedScroll.get();
}

void TGroupBoxEx::SetFlat(bool on) {
    flat_ = on;
    Invalidate();
}

void TGroupBoxEx::SetCtl3D(bool on) {
    ctl3D_ = on;
    Invalidate();
}

void TGroupBoxEx::SetHeightExpanded(int height) {
    heightExpanded_ = height;
    if (!collapsed_) {
        SetHeight(height);
    }
}

void TGroupBoxEx::SetBorderLR(int value) {
    borderLR_ = std::clamp(value, 0, 20);
    Invalidate();
}

void TGroupBoxEx::SetBorderTB(int value) {
    borderTB_ = std::clamp(value, 0, 20);
    if (collapsed_) {
        SetHeight(CollapsedHeight());
    }
    Invalidate();
}

int TGroupBoxEx::CollapsedHeight() const {
    // The caption bar plus the border above and below it: text of 16 with a border of 2 gives 16 +
    // 3 + 4 = 23.
    return TextHeight() + 3 + 2 * borderTB_;
}

void TGroupBoxEx::Resized() {
    // While the window is being put together, the height given to an unfolded box is its unfolded height.
    if (!collapsed_ && !Showing()) {
        heightExpanded_ = Height();
    }
    TGroupBox::Resized();
}

void TGroupBoxEx::SetCollapsedScroll(bool collapsed, bool scroll) {
    // Set before the height changes, so that Resized does not record the shrinking heights of a
    // fold as the unfolded height.
    collapsed_ = collapsed;
    ApplyCollapsed(scroll);
    // Growing repaints only the part uncovered: the caption's sign and the frame change too.
    Invalidate();
}

void TGroupBoxEx::ApplyCollapsed(bool scroll) {
    if (collapsed_) {
        AnimateCollapse();
    } else {
        SetHeight(heightExpanded_);
    }
    // Called for folding as well as unfolding, once the height has settled and before the scroll,
    // which then works with the layout that the handler leaves.
    if (OnExpand) {
        OnExpand(*this);
    }
    if (scroll) {
        ScrollIntoView();
    }
    UpdateSiblingCursors();
}

void TGroupBoxEx::AnimateCollapse() {
    const int collapsedHeight = CollapsedHeight();
    // Each pass keeps two thirds of the height, as in 120, 80, 53, 35. The last may fall below the
    // folded height, so a SetHeight follows the loop. RDW_UPDATENOW paints each step before the
    // next one.
    while (Height() > collapsedHeight) {
        SetHeight(Height() * 2 / 3);
        RedrawWindow(Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    }
    SetHeight(collapsedHeight + 1);
    // The focus would stay on a child that the fold hides.
    if (focusInside_) {
        SetFocus();
    }
}

// The panel that holds the boxes is what moves; its own parent is the frame it is seen through.
TControl* TGroupBoxEx::Container() const {
    return Parent() != nullptr ? Parent()->Parent() : nullptr;
}

void TGroupBoxEx::UpdateSiblingCursors() {
    const TControl* container = Container();
    if (container == nullptr) {
        return;
    }
    const TCursor cursor = container->ClientHeight() > Parent()->Height() ? Cursors::Default : Cursors::Hand;
    for (const auto& child : Parent()->Controls()) {
        if (auto* box = dynamic_cast<TGroupBoxEx*>(child.get())) {
            box->bodyCursor_ = cursor;
        }
    }
}

bool TGroupBoxEx::InCaption(int x, int y) const {
    return PtInRect(&captionRect_, {x, y}) != FALSE;
}

bool TGroupBoxEx::CanScroll() const {
    const TControl* container = Container();
    return container != nullptr && container->ClientHeight() < Parent()->Height();
}

// 0 asks for the next sibling and any other value for the one before; past either end of the list
// the result is null.
TWinControl* TGroupBoxEx::FindSiblingByTabOrder(int direction) const {
    const std::vector<TWinControl*> siblings = Parent()->TabList(false);
    const auto found = std::find(siblings.begin(), siblings.end(), this);
    if (found == siblings.end()) {
        return nullptr;
    }
    if (direction == 0) {
        return found + 1 == siblings.end() ? nullptr : *(found + 1);
    }
    return found == siblings.begin() ? nullptr : *(found - 1);
}

int TGroupBoxEx::DragTop(int y) const {
    TControl& panel = *Parent();
    // With a container of 300 and a panel of 500 the top is kept from -200 to 0, so a wanted 40
    // gives 0. A panel that fits its container is not moved.
    const int wanted = y - dragOffset_;
    const int lowest = Container()->ClientHeight() - panel.Height();
    if (lowest < 0 && wanted != panel.Top()) {
        return std::clamp(wanted, lowest, 0);
    }
    return panel.Top();
}

void TGroupBoxEx::AnimateParentScroll(TControl& panel, int top) {
    SharedScrollThread().Request(panel, top);
}

void TGroupBoxEx::DragScroll() {
    POINT cursor{};
    GetCursorPos(&cursor);
    ScrollParentTo(cursor.y, false);
}

void TGroupBoxEx::ScrollParentTo(int y, bool animated) {
    if (Container() == nullptr) {
        return;
    }
    const int top = DragTop(y);
    if (animated) {
        AnimateParentScroll(*Parent(), top);
    } else {
        Parent()->SetTop(top);
    }
}

void TGroupBoxEx::ScrollIntoView() {
    const TControl* container = Container();
    if (container == nullptr) {
        return;
    }
    // DragTop subtracts this offset, so one left from a drag would shift the tops passed below.
    dragOffset_ = 0;
    const int panelTop = Parent()->Top();
    const int boxTop = Top();
    const int height = container->ClientHeight();
    // The sum is the box's place in the container. With a container of 300, a box at 250 that is
    // 100 high needs a panel top of 300 - 250 - 100 = -50 to show its bottom.
    if (panelTop + boxTop >= 0) {
        if (panelTop + boxTop + Height() > height) {
            ScrollParentTo(height - boxTop - Height(), true);
        }
    } else {
        ScrollParentTo(-boxTop, true);
    }
}

void TGroupBoxEx::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
    TGroupBox::MouseDown(button, shift, x, y);
    dragging_ = CanScroll() && button == TMouseButton::Left && !InCaption(x, y);
    if (dragging_) {
        // Screen coordinates, because the box moves with the panel and a position relative to it
        // would shift during the drag.
        POINT cursor{};
        GetCursorPos(&cursor);
        dragOffset_ = cursor.y - Parent()->Top();
        CursorBeforeDrag = ::SetCursor(Application().CursorHandle(Cursors::HandDragging));
    }
}

void TGroupBoxEx::MouseUp(TMouseButton button, TShiftState shift, int x, int y) {
    TGroupBox::MouseUp(button, shift, x, y);
    if (button != TMouseButton::Left) {
        return;
    }
    // The flag keeps a drag that ends over the caption from folding the box.
    if (!dragging_ && InCaption(x, y)) {
        SetCollapsedScroll(!collapsed_, false);
    } else if (CursorBeforeDrag != nullptr) {
        // No drag has begun yet when none was saved, and a null cursor would hide the pointer.
        ::SetCursor(CursorBeforeDrag);
    }
    dragging_ = false;
}

void TGroupBoxEx::MouseMove(TShiftState shift, int x, int y) {
    TGroupBox::MouseMove(shift, x, y);
    if (InCaption(x, y)) {
        // The body's cursor is saved only once: on the next move over the caption the current
        // cursor is already the default and would overwrite it.
        if (Cursor() != Cursors::Default) {
            bodyCursor_ = Cursor();
            SetCursor(Cursors::Default);
        }
        return;
    }
    SetCursor(bodyCursor_);
    if (dragging_) {
        DragScroll();
    }
}

bool TGroupBoxEx::PreviewKey(WORD key, TShiftState shift) {
    switch (key) {
    case VK_ADD:
    case VK_OEM_PLUS:
    case VK_RIGHT:
        // The key counts as handled even when the box is already unfolded. Unfolding by key
        // scrolls the box into view; folding does not.
        if (collapsed_) {
            SetCollapsedScroll(false, true);
        }
        return true;
    case VK_SUBTRACT:
    case VK_OEM_MINUS:
    case VK_LEFT:
        if (!collapsed_) {
            SetCollapsedScroll(true, false);
        }
        return true;
    case VK_TAB:
        // As Down and Up, Tab moves between the boxes rather than into the one that has the focus, and Shift+Tab
        // stops at a folded box before it instead of going into the box before that.
        if (!shift.Has(TShiftState::Shift)) {
            return TGroupBox::PreviewKey(VK_DOWN, shift);
        }
        if (auto* before = dynamic_cast<TGroupBoxEx*>(FindSiblingByTabOrder(1));
            before != nullptr && before->collapsed_) {
            return TGroupBox::PreviewKey(VK_UP, shift);
        }
        return TGroupBox::PreviewKey(key, shift);
    default:
        return TGroupBox::PreviewKey(key, shift);
    }
}

void TGroupBoxEx::Enter() {
    TGroupBox::Enter();
    focusInside_ = true;
    // When the focus went to a child rather than to the box itself, the panel stays where it is.
    if (Focused()) {
        ScrollIntoView();
    }
}

void TGroupBoxEx::Exit() {
    TGroupBox::Exit();
    focusInside_ = false;
}

void TGroupBoxEx::FocusChanged(TWinControl* focused) {
    Invalidate();
    TGroupBox::FocusChanged(focused);
}

void TGroupBoxEx::Paint(HDC dc) {
    const int textHeight = TextHeight();
    const int half = textHeight / 2;
    const bool raised = ctl3D_ && !flat_;
    const COLORREF light = GetSysColor(COLOR_BTNHIGHLIGHT);
    const COLORREF shadow = GetSysColor(COLOR_BTNSHADOW);
    // The frame's top edge runs behind the caption, and the bar is painted over it afterwards, so
    // the frame has to be drawn first.
    RECT frame{borderLR_, half + borderTB_, Width() - borderLR_, Height() - half - borderTB_};
    if (raised) {
        const RECT highlight{frame.left + 1, frame.top + 1, frame.right, frame.bottom};
        const TBrush lightBrush = SolidBrush(light);
        FrameRect(dc, &highlight, lightBrush.Get());
        frame.right -= 1;
        frame.bottom -= 1;
    }
    const TBrush shadowBrush = SolidBrush(shadow);
    FrameRect(dc, &frame, shadowBrush.Get());

    RECT bar{};
    COLORREF fill = Color();
    COLORREF edge = shadow;
    if (!raised) {
        bar = {borderLR_ + 6, borderTB_, Width() - 6 - borderLR_, borderTB_ + textHeight + 3};
        fill = GroupBoxBlendColors(Color(), light, 40);
    } else {
        // Two less in width and height than the flat bar, as the second outline is moved by 2 and
        // so ends where the flat bar would. Swapping the two colours makes the bar look raised
        // when folded and sunken when open.
        bar = {borderLR_ + 6, borderTB_, Width() - 8 - borderLR_, borderTB_ + textHeight + 1};
        const TBrush brush = SolidBrush(Color());
        const TSelect selectedBrush(dc, brush);
        const auto outline = [&](const RECT& rect, COLORREF color) {
            const TPen pen = SolidPen(1, color);
            const TSelect selectedPen(dc, pen);
            Rectangle(dc, rect.left, rect.top, rect.right, rect.bottom);
        };
        outline(bar, collapsed_ ? light : shadow);
        RECT moved = bar;
        OffsetRect(&moved, 2, 2);
        outline(moved, collapsed_ ? shadow : light);
        // The filled bar goes between the two outlines, with its edge in the box's own colour so
        // that it adds no third line.
        OffsetRect(&bar, 1, 1);
        edge = Color();
    }
    if (Focused()) {
        fill = GroupBoxBlendColors(Color(), light, 80);
    }
    {
        const TBrush brush = SolidBrush(fill);
        const TPen pen = SolidPen(1, edge);
        const TSelect selectedBrush(dc, brush);
        const TSelect selectedPen(dc, pen);
        Rectangle(dc, bar.left, bar.top, bar.right, bar.bottom);
    }
    captionRect_ = bar;

    const std::wstring caption = Text();
    if (!caption.empty()) {
        const std::wstring text = (collapsed_ ? L"+ " : L"- ") + caption;
        RECT place{borderLR_ + 8, borderTB_ + 1, borderLR_ + 8, borderTB_ + textHeight + 1};
        // DT_CALCRECT draws nothing and widens the rectangle to fit the text; it also changes the
        // bottom, so the top and bottom are set again below.
        DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &place, DT_SINGLELINE | DT_CALCRECT);
        place.top = borderTB_ + 1;
        place.bottom = borderTB_ + textHeight + 1;
        SetBkMode(dc, TRANSPARENT);
        // A literal near-black, not a system colour: the bar's text stays dark on the light bar in every scheme.
        SetTextColor(dc, RGB(14, 0, 0));
        DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &place, DT_SINGLELINE);
    }
    // The plain group box's frame and caption are drawn differently above, so its painting is passed over.
    TCustomControl::Paint(dc); // NOLINT(bugprone-parent-virtual-call)
}
