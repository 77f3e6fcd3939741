/*
 * Paints the rows of the folder list in place of the list view, either as plain rows or as cells
 * with a picture and a caption. Switching the view rebuilds the image list, which also gives the
 * rows their image indexes, then hands it to the view and works out the icon spacing. A page paint
 * reads the options once and passes the rows near the clip to the item painter, which composes
 * each cell on a reused off-screen surface and copies it out. A file still unread is parsed when
 * its cell is drawn. Pictures are kept in slots of the list's rows, while label places and caption
 * pixels are kept here by row Id.
 */
#include "ui/main/thumbnails.h"

#include "core/scope_guard.h"
#include "pictures/light_render.h"
#include "shell/item_id_lists.h"
#include "toolkit/check_box.h"
#include "toolkit/popup_menu.h"
#include "toolkit/radio_button.h"
#include "toolkit/tree_view.h"
#include "ui/file_list_model.h"
#include "ui/main/context_menu.h"
#include "ui/main/diagram_view.h"
#include "ui/main/list_passes.h"
#include "ui/main/main_state.h"
#include "ui/main/main_window.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <unordered_map>
#include <vector>

namespace {

// The diagram of a thumbnail: background, diagram and the thumbnail's own look.
constexpr std::int32_t ThumbnailFlags = 7;
// The highlight over a selected thumbnail, of 255.
constexpr int SelectionAlpha = 63;
// Shared by measuring and drawing, so that both break lines by the same rules. DT_EDITCONTROL
// leaves out a last line that would be only partly visible.
constexpr UINT CaptionFormat = DT_CENTER | DT_WORDBREAK | DT_EDITCONTROL | DT_END_ELLIPSIS;

// A square 32-bit picture to draw on with GDI and then hand to an image list, which wants it selected nowhere.
class TSquareBitmap {
public:
    explicit TSquareBitmap(int side) : side_(side), dc_(CreateCompatibleDC(nullptr)) {
        BITMAPINFO info{};
        info.bmiHeader.biSize = sizeof(info.bmiHeader);
        info.bmiHeader.biWidth = side;
        // A negative height makes the rows run from the top down, so the first byte of the bits is
        // the top left pixel.
        info.bmiHeader.biHeight = -side;
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        info.bmiHeader.biCompression = BI_RGB;
        bitmap_ = TBitmap(CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits_, nullptr, 0));
        // The bitmap that came with the DC is kept, both to be put back later and as the sign that
        // ours is still selected.
        old_ = SelectObject(dc_.Get(), bitmap_.Get());
    }
    // The bitmap is declared after the DC and so is destroyed before it. It has to be deselected
    // first, since GDI does not delete a bitmap that a DC still holds.
    ~TSquareBitmap() { Release(); }
    TSquareBitmap(const TSquareBitmap&) = delete;
    TSquareBitmap& operator=(const TSquareBitmap&) = delete;

    HDC Dc() const { return dc_.Get(); }
    int Side() const { return side_; }
    // GDI leaves the fourth byte 0. Once an icon is blended on, the image list takes that byte as alpha, and what GDI
    // drew around the icon would vanish; so what is drawn so far is made opaque first.
    void MakeOpaque() {
        if (bits_ == nullptr) {
            return;
        }
        // GDI batches its calls; the pending drawing has to reach the memory before the bytes are
        // touched directly.
        GdiFlush();
        auto* pixel = static_cast<std::uint8_t*>(bits_);
        // Rows of 32-bit pixels need no padding, so the whole square is one run of side * side
        // pixels.
        for (int count = side_ * side_; count > 0; --count, pixel += 4) {
            pixel[3] = 255;
        }
    }
    // Ends the drawing; the bitmap is free for an image list afterwards.
    HBITMAP Release() {
        // A second call, such as the one from the destructor, finds old_ empty and just returns
        // the handle. The bitmap still belongs to this object, so the handle is good only while
        // the object lives.
        if (old_ != nullptr) {
            GdiFlush();
            SelectObject(dc_.Get(), old_);
            old_ = nullptr;
        }
        return bitmap_.Get();
    }

private:
    int side_;
    TMemoryDC dc_;
    TBitmap bitmap_;
    // Points into the section's own memory: it goes with the bitmap and is not freed separately.
    void* bits_ = nullptr;
    HGDIOBJ old_ = nullptr;
};

// DT_CALCRECT draws nothing and only extends the rectangle, so the result is the height of the
// text wrapped at the given width.
int TextHeight(HDC dc, const std::wstring& text, int width) {
    RECT rect{0, 0, width, 0};
    DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &rect, CaptionFormat | DT_CALCRECT);
    return rect.bottom - rect.top;
}

void FillSolid(HDC dc, const RECT& rect, COLORREF color) {
    const TBrush brush = SolidBrush(color);
    FillRect(dc, &rect, brush.Get());
}

// The blend of a selection over the square of the picture at (left, top), as a constant-alpha blend gives it.
void TintSquare(TDibSurface& surface, int side, COLORREF tint, int left = 0, int top = 0) {
    std::uint8_t* bits = surface.Bits();
    // The ink is listed in the byte order of a 32-bit DIB: blue, green, red. The fourth byte of a
    // pixel is left as it was.
    const int ink[3] = {GetBValue(tint), GetGValue(tint), GetRValue(tint)};
    for (int y = std::max(top, 0); y < top + side && y < surface.Height(); ++y) {
        // The pointer starts at the same clipped column as x, so the two stay in step when the
        // square hangs over an edge. With left = -3 and side = 10, columns 0 to 6 are tinted.
        std::uint8_t* pixel = bits + y * surface.Stride() + std::max(left, 0) * 4;
        for (int x = std::max(left, 0); x < left + side && x < surface.Width(); ++x, pixel += 4) {
            for (int channel = 0; channel < 3; ++channel) {
                // Adding 127 rounds the division to the nearest value. A channel of 200 under an
                // ink of 0 becomes (200 * 192 + 127) / 255 = 151, and one of 0 under an ink of 255
                // becomes 63.
                pixel[channel] = static_cast<std::uint8_t>(
                    (pixel[channel] * (255 - SelectionAlpha) + ink[channel] * SelectionAlpha + 127) / 255);
            }
        }
    }
}

TCheckBox* BoxOf(TMainWindow& window, const wchar_t* name) {
    return window.Find<TCheckBox>(name);
}

// A box that the window does not have counts as unchecked, so callers need no test of their own.
bool IsChecked(const TCheckBox* box) {
    return box != nullptr && box->Checked();
}

// The numeric state is passed on as a mode. A missing box gives 0, which DrawThumbnail takes as
// keeping no pictures.
int StateOf(const TCheckBox* box) {
    return box != nullptr ? static_cast<int>(box->State()) : 0;
}

} // namespace

// The controls are looked up by name once, and a missing one stays null; later uses allow for
// that.
TThumbnails::TThumbnails(TMainParts& parts) : parts_(parts), view_(parts.Window.FolderListView()) {
    TMainWindow& window = parts_.Window;
    list_ = window.Find<TRadioButton>(L"RadioButtonList");
    thumbnails_ = window.Find<TRadioButton>(L"RadioButtonThumbnails");
    rendered_ = window.Find<TRadioButton>(L"RadioButtonRendered");
    method_ = BoxOf(window, L"CheckBoxMethod");
    renderThumb_ = BoxOf(window, L"CheckBoxRenderThumb");
    underlineCold_ = BoxOf(window, L"CheckBoxUnderlineCold");
    underlineHot_ = BoxOf(window, L"CheckBoxUnderlineHot");
    handPoint_ = BoxOf(window, L"CheckBoxHandPont");
    antiAlias_ = BoxOf(window, L"CheckBoxAA");
    antiAliasThumbs_ = BoxOf(window, L"CheckBoxAAthumb");

    if (list_ != nullptr) {
        list_->OnClick = [this](TControl&) { RadioButtonListClick(); };
    }
    // Both picture views share one handler, which asks ViewKind which button is checked; the check
    // therefore has to be set by the time the click is reported.
    for (TRadioButton* button : {thumbnails_, rendered_}) {
        if (button != nullptr) {
            button->OnClick = [this](TControl&) { RadioButtonThumbnailsClick(); };
        }
    }
    // The handler already in place is kept and called first, so the image index set below has the
    // last word. The destructor puts it back.
    passesData_ = view_.OnData;
    view_.OnData = [this](TListView& sender, TListItemRequest& request) {
        if (passesData_) {
            passesData_(sender, request);
        }
        const TVirtualList& list = parts_.State.List;
        // The view may ask for a row that the model does not hold, so the index is checked before
        // the row is read.
        if (ThumbnailView() && request.Index >= 0 && request.Index < list.Count()) {
            request.ImageIndex = list.Item(request.Index).ImageIndex;
        }
    };
    view_.OnCustomDrawItem = [this](TListView&, int index, UINT state, HDC dc, const RECT&, bool& defaultDraw) {
        CustomDrawItem(index, state, dc, defaultDraw);
    };
    view_.OnCustomDrawPage = [this](TListView&, HDC dc, bool& drawn) { CustomDrawPage(dc, drawn); };
}

// The handlers capture this object and must not outlive it.
TThumbnails::~TThumbnails() {
    view_.OnCustomDrawPage = nullptr;
    view_.OnCustomDrawItem = nullptr;
    view_.OnData = passesData_;
}

// Takes 0 for the list, 1 for thumbnails and 2 for rendered pictures. Another number or a missing
// button changes nothing.
void TThumbnails::SetViewStyle(int view) {
    TRadioButton* buttons[] = {list_, thumbnails_, rendered_};
    if (view >= 0 && view < 3 && buttons[view] != nullptr) {
        buttons[view]->SetChecked(true);
    }
}

// The list is the fallback, also when neither picture button exists. This is the one place that
// decides the kind; the painting and the menu marks both follow it.
TListKind TThumbnails::ViewKind() const {
    if (thumbnails_ != nullptr && thumbnails_->Checked()) {
        return TListKind::Thumbnails;
    }
    if (rendered_ != nullptr && rendered_->Checked()) {
        return TListKind::Rendered;
    }
    return TListKind::List;
}

void TThumbnails::CheckViewItem() {
    if (parts_.Menu == nullptr) {
        return;
    }
    const int chosen = static_cast<int>(ViewKind());
    // The order of the names has to match the numeric values of TListKind, because the position is
    // compared with the chosen kind.
    const wchar_t* names[] = {L"List1", L"Thumbnails1", L"RenderedPreview1"};
    for (int view = 0; view < 3; ++view) {
        if (TMenuItem* item = parts_.Menu->Item(names[view])) {
            item->Checked = view == chosen;
        }
    }
}

void TThumbnails::RadioButtonListClick() {
    parts_.State.ViewMode = 0;
    view_.SetImages(GetSystemImageList(SHIL_LARGE), GetSystemImageList(SHIL_SMALL));
    view_.SetViewStyle(TViewStyle::List);
    view_.SetColor(GetSysColor(COLOR_WINDOW));
    if (parts_.Passes != nullptr) {
        parts_.Passes->UpdateCaptionWidth(false, false);
    }
    CheckViewItem();
}

void TThumbnails::RadioButtonThumbnailsClick() {
    parts_.State.ViewMode = static_cast<int>(ViewKind());
    parts_.State.ListRefillLock = false;
    // The view must not repaint while its images, style and spacing are changing one after
    // another.
    SendMessageW(view_.Handle(), WM_SETREDRAW, FALSE, 0);
    if (parts_.Passes != nullptr) {
        parts_.Passes->ShowProcessing(3, 0);
    }
    // Runs on every way out, an exception included; otherwise the list would stay frozen behind
    // the processing notice. Turning redraw on does not repaint by itself, hence the Invalidate.
    const TScopeExit done([this] {
        if (parts_.Passes != nullptr) {
            parts_.Passes->HideProcessing();
        }
        SendMessageW(view_.Handle(), WM_SETREDRAW, TRUE, 0);
        view_.Invalidate();
    });
    CheckViewItem();
    // The list is built before it is handed over, and the spacing comes last because it depends on
    // the image size and on the icon view being set.
    BuildThumbImageList();
    view_.SetImages(imageList_.Get(), GetSystemImageList(SHIL_SMALL));
    view_.SetViewStyle(TViewStyle::Icon);
    ApplyIconSpacing(imageList_.Get());
}

// Does nothing in the plain list, where the view shows the system images. After a change of size
// the image list has a new handle, so the view is given it again at once.
void TThumbnails::RebuildThumbImageList() {
    if (!ThumbnailView()) {
        return;
    }
    BuildThumbImageList();
    view_.SetImages(imageList_.Get(), GetSystemImageList(SHIL_SMALL));
    ApplyIconSpacing(imageList_.Get());
}

// Image 0 is an empty framed square, and one image for each needed system icon follows. Each row's
// ImageIndex is set to match. If the image list cannot be created, the rows keep their former
// indexes and imageList_ stays empty.
void TThumbnails::BuildThumbImageList() {
    labels_.clear();
    captions_.clear();
    const int side = std::max(1, parts_.State.ThumbSize);
    int cx = 0;
    int cy = 0;
    // A list of the right size is emptied and used again; its image size is fixed at creation, so
    // another size needs a new list.
    if (imageList_ && (!ImageList_GetIconSize(imageList_.Get(), &cx, &cy) || cx != side || cy != side)) {
        imageList_ = TImageListHandle();
    }
    if (!imageList_) {
        imageList_ = TImageListHandle(ImageList_Create(side, side, ILC_COLOR32 | ILC_MASK, 0, 0));
    } else {
        ImageList_RemoveAll(imageList_.Get());
    }
    if (!imageList_) {
        return;
    }
    const COLORREF face = GetSysColor(COLOR_BTNFACE);
    const COLORREF shadow = GetSysColor(COLOR_BTNSHADOW);
    const COLORREF outline =
        IsChecked(antiAlias_) && IsChecked(antiAliasThumbs_) ? BlendColors(shadow, face, 50) : shadow;
    // One mask for every image, wholly opaque.
    const TBitmap mask(CreateBitmap(side, side, 1, 1, nullptr));
    {
        // Black is 0 in a mask, which means opaque. The mask is deselected before the block ends,
        // because ImageList_Add wants its bitmaps selected in no DC.
        const TMemoryDC dc(CreateCompatibleDC(nullptr));
        const HGDIOBJ old = SelectObject(dc.Get(), mask.Get());
        PatBlt(dc.Get(), 0, 0, side, side, BLACKNESS);
        SelectObject(dc.Get(), old);
    }
    const HIMAGELIST icons = GetSystemImageList(SHIL_EXTRALARGE);
    // These sizes stand in when the system list is missing or does not tell its own.
    int iconWidth = 48;
    int iconHeight = 48;
    if (icons != nullptr) {
        ImageList_GetIconSize(icons, &iconWidth, &iconHeight);
    }
    const auto addImage = [&](int sysIcon) {
        TSquareBitmap picture(side);
        const RECT square{0, 0, side, side};
        FillSolid(picture.Dc(), square, face);
        const TBrush frame = SolidBrush(outline);
        FrameRect(picture.Dc(), &square, frame.Get());
        if (sysIcon >= 0 && icons != nullptr) {
            picture.MakeOpaque();
            // The icon is centred: with a side of 120 and an icon of 48, it starts at (120 - 48) /
            // 2 = 36.
            ImageList_Draw(icons, sysIcon, picture.Dc(), std::abs(iconWidth - side) / 2,
                           std::abs(iconHeight - side) / 2, ILD_TRANSPARENT);
        }
        // The image list copies the pixels, so the picture may be destroyed right after. Release
        // takes it out of its DC first.
        ImageList_Add(imageList_.Get(), picture.Release(), mask.Get());
    };
    // The empty square takes index 0, which is why a place in the list below becomes an image
    // index by adding 1.
    addImage(-1);

    const TTreeNode* folder = parts_.Window.FolderTreeView().Selected();
    const TFileIcons& kinds = parts_.State.Icons;
    // These icons get images whether or not a row uses them now, in fixed positions 1 to 5. An
    // index of -1 gives an empty square.
    std::vector<int> added = {folder != nullptr ? folder->ImageIndex() : -1, kinds.IesIcon, kinds.IesChangedIcon,
                              kinds.LdtIcon, kinds.LdtChangedIcon};
    std::unordered_map<int, int> places;
    for (int place = 0; place < static_cast<int>(added.size()); ++place) {
        addImage(added[place]);
        // On a duplicate, emplace keeps the first place, yet the image is still added, so places
        // and images stay in step. With icons 3, 7, 7, 8, 9, icon 7 maps to place 1 and image 2,
        // while image 3 is its unused twin.
        places.emplace(added[place], place);
    }
    TVirtualList& list = parts_.State.List;
    for (int index = 0; index < list.Count(); ++index) {
        TVirtualItem& row = list.Item(index);
        auto found = places.find(row.SysIcon);
        if (found == places.end()) {
            addImage(row.SysIcon);
            // The place is the size before push_back, which is where the new image went. The first
            // icon beyond the five fixed ones gets place 5 and so image 6.
            found = places.emplace(row.SysIcon, static_cast<int>(added.size())).first;
            added.push_back(row.SysIcon);
        }
        row.ImageIndex = 1 + found->second;
    }
}

// The item count is set again after the spacing, unlike in UpdateCaptionSpacing, which changes the
// spacing alone.
void TThumbnails::ApplyIconSpacing(HIMAGELIST images) {
    if (ThumbnailView()) {
        UpdateIconSpacing(images);
        view_.SetItemCount(parts_.State.List.Count());
    }
}

void TThumbnails::UpdateCaptionSpacing() {
    if (ThumbnailView() && imageList_) {
        UpdateIconSpacing(imageList_.Get());
    }
}

void TThumbnails::UpdateIconSpacing(HIMAGELIST images) {
    int cx = 0;
    int cy = 0;
    if (images == nullptr || !ImageList_GetIconSize(images, &cx, &cy)) {
        // A spacing of -1 puts the view back to its default distances.
        view_.SetIconSpacing(-1, -1);
        return;
    }
    TVirtualList& list = parts_.State.List;
    // With no captions to measure, the spacing stays as it was.
    if (list.Count() == 0) {
        return;
    }
    const int border = parts_.State.ThumbBorder;
    const TFontDC dc(view_.FontHandle());
    const int line = TextHeight(dc.Get(), L"1", cx + border);
    // The room under the pictures is capped at the list's number of caption lines, however long a
    // caption is.
    const int maxExtra = list.CaptionLines() * line;
    int extra = 0;
    // The tallest caption decides the room for all, and the search stops once the cap is reached.
    // With a line of 15, a two-line caption measures 45 with the added "_" line, and taking one
    // line off leaves 30.
    for (int index = list.Count() - 1; index >= 0 && extra < maxExtra; --index) {
        // The "_" line keeps a caption that ends in a break from measuring short.
        const int height = TextHeight(dc.Get(), list.Item(index).WideName + L"\r_", cx + 2) - line;
        if (height > extra) {
            extra = std::min(height, maxExtra);
        }
    }
    list.CaptionHeight = extra;
    // Label places are kept relative to the icon and no longer hold once the spacing differs.
    labels_.clear();
    // With an image of 120, a border of 20 and 30 for captions, cells lie 140 apart across and 120
    // + 10 + 30 = 160 down.
    view_.SetIconSpacing(cx + border, cy + border / 2 + extra);
}

void TThumbnails::getLVparams(TListDrawParams& params) const {
    params.ListStyle = ViewKind() == TListKind::List;
    params.ListFocused = view_.Focused();
    params.UnderlineCold = IsChecked(underlineCold_);
    params.UnderlineHot = IsChecked(underlineHot_);
    params.HandPoint = IsChecked(handPoint_);
    params.DrawPicture = true;
    params.DrawCaption = true;
    // In the plain list the picture options keep their defaults, since DrawListRow does not use
    // them.
    if (!params.ListStyle) {
        params.Thumbnails = ViewKind() == TListKind::Thumbnails;
        params.Rendered = ViewKind() == TListKind::Rendered;
        params.Method = StateOf(method_);
        params.RenderThumbMode = StateOf(renderThumb_);
    }
}

// A row out of range, or a list that is not idle, returns with defaultDraw untouched, leaving the
// row to the view. Past that point the row belongs to this code, even when the clip misses the
// cell and nothing is painted. A page paint passes its options in; a single item gathers its own.
void TThumbnails::CustomDrawItem(int index, UINT state, HDC dc, bool& defaultDraw, const RECT* clip,
                                 const TListDrawParams* options) {
    TVirtualList& list = parts_.State.List;
    if (index < 0 || index >= list.Count() || !list.IsIdle()) {
        return;
    }
    TListDrawParams params;
    if (options != nullptr) {
        params = *options;
    } else {
        getLVparams(params);
    }
    defaultDraw = false;
    params.Canvas = dc;
    params.Row = &list.Item(index);
    params.Selected = (state & LVIS_SELECTED) != 0;
    // The focus mark shows only while the list itself has the focus, though the row keeps its
    // focused state without it.
    params.Focused = (state & LVIS_FOCUSED) != 0 && params.ListFocused;
    params.Hot = view_.HotItem() == index;
    params.IconRect = view_.ItemRect(index, LVIR_ICON);
    if (params.ListStyle) {
        params.LabelRect = view_.ItemRect(index, LVIR_LABEL);
        DrawListRow(params);
        return;
    }
    params.LabelRect = LabelRect(index, *params.Row, state, params.IconRect, params.ListFocused);
    params.IsFile = index >= list.FileRowStart();
    // The cell is composed off-screen and copied in one operation, so that it does not flicker.
    RECT bounds{};
    UnionRect(&bounds, &params.IconRect, &params.LabelRect);
    const int width = bounds.right - bounds.left;
    const int height = bounds.bottom - bounds.top;
    RECT shown{};
    if (width <= 0 || height <= 0 || (clip != nullptr && !IntersectRect(&shown, &bounds, clip))) {
        return;
    }
    // The surface only grows, so cells of mixed sizes do not make it anew each time. A 150 by 160
    // cell on a 200 by 100 surface leads to one of 200 by 160.
    if (!cellSurface_ || cellSurface_.Width() < width || cellSurface_.Height() < height) {
        cellSurface_ = TDibSurface::Create(std::max(width, cellSurface_ ? cellSurface_.Width() : 0),
                                           std::max(height, cellSurface_ ? cellSurface_.Height() : 0));
    }
    // On the surface the cell starts at (0, 0), so both rectangles move by the same amount.
    // Without a surface they stay in view coordinates and the cell is drawn straight on the given
    // DC.
    if (cellSurface_) {
        params.Canvas = cellSurface_.Dc();
        OffsetRect(&params.IconRect, -bounds.left, -bounds.top);
        OffsetRect(&params.LabelRect, -bounds.left, -bounds.top);
    }
    // The copy waits until the function ends, so it carries the finished cell or the invalid one
    // drawn after an exception.
    const TScopeExit copied([&] {
        if (cellSurface_) {
            BitBlt(dc, bounds.left, bounds.top, width, height, cellSurface_.Dc(), 0, 0, SRCCOPY);
        }
    });
    // A paint never raises: whatever goes wrong with a file, its cell shows as an invalid record.
    try {
        TVirtualItem& row = *params.Row;
        // The header is read before drawing because the picture is made from row.Data. An
        // exception from the parsing ends in the invalid cell too.
        if (params.IsFile && row.Data && row.Data->State == TLoadState::NotRead && parts_.Passes != nullptr) {
            std::string refused;
            parts_.Passes->ParseItemHeader(row, list.FolderPath(), &refused);
        }
        DrawCell(params);
    } catch (...) {
        try {
            // If this fails as well, the cell is copied with whatever has been composed so far.
            DrawInvalidCell(params);
        } catch (...) {
        }
    }
}

// Every early return leaves drawn as it was, so the page is not claimed as painted. Once it is set
// at the end, all rows near the clip have gone through CustomDrawItem.
void TThumbnails::CustomDrawPage(HDC dc, bool& drawn) {
    TVirtualList& list = parts_.State.List;
    if (!ThumbnailView() || !list.IsIdle()) {
        return;
    }
    RECT clip{};
    if (GetClipBox(dc, &clip) == ERROR) {
        return;
    }
    // Testing only the last row against the count relies on the rows coming in ascending order.
    const std::vector<int> rows = view_.RowsNear(clip);
    // Rows that the model does not have yet are the list view's own to draw.
    if (!rows.empty() && rows.back() >= list.Count()) {
        return;
    }
    // A change of font or spacing moves every caption.
    const std::uint64_t layout = (static_cast<std::uint64_t>(view_.ItemSpacing()) << 32) ^
                                 static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(view_.FontHandle()));
    // The key holds the spacing in its upper half and the font handle in the lower. When either
    // changes, the label places are asked from the view again.
    if (layout != labelsLayout_) {
        labels_.clear();
        labelsLayout_ = layout;
    }
    // The options hold for the whole page; the focus alone is a question to the server under Wine.
    TListDrawParams options;
    getLVparams(options);
    // Only the cells that the clip meets are drawn, and so only their files read.
    for (const int index : rows) {
        // CustomDrawItem needs a flag to write to, but its answer is not used: the page is
        // reported as drawn as a whole.
        bool defaultDraw = true;
        CustomDrawItem(index, view_.ItemState(index, LVIS_SELECTED | LVIS_FOCUSED), dc, defaultDraw, &clip, &options);
    }
    drawn = true;
}

// Expects rectangles in view coordinates and the target DC in Canvas, and shifts copies of them to
// the surface itself. Without a surface the row is not painted.
void TThumbnails::DrawListRow(const TListDrawParams& params) {
    RECT bounds{};
    UnionRect(&bounds, &params.IconRect, &params.LabelRect);
    const int width = bounds.right - bounds.left;
    const int height = bounds.bottom - bounds.top;
    if (width <= 0 || height <= 0) {
        return;
    }
    // The row is composed off-screen and copied in one operation, so that the rows do not flicker.
    if (!cellSurface_ || cellSurface_.Width() < width || cellSurface_.Height() < height) {
        cellSurface_ = TDibSurface::Create(std::max(width, cellSurface_ ? cellSurface_.Width() : 0),
                                           std::max(height, cellSurface_ ? cellSurface_.Height() : 0));
    }
    if (!cellSurface_) {
        return;
    }
    const HDC dc = cellSurface_.Dc();
    FillSolid(dc, RECT{0, 0, width, height}, RGB(255, 255, 255));
    RECT icon = params.IconRect;
    OffsetRect(&icon, -bounds.left, -bounds.top);
    if (const HIMAGELIST small = GetSystemImageList(SHIL_SMALL); small != nullptr) {
        int iconWidth = 16;
        int iconHeight = 16;
        ImageList_GetIconSize(small, &iconWidth, &iconHeight);
        ImageList_Draw(small, params.Row->SysIcon, dc, icon.left, (icon.bottom - iconHeight) / 2, ILD_TRANSPARENT);
    }

    SelectCaptionFonts();
    const bool underline = params.UnderlineCold || (params.Hot && params.UnderlineHot);
    // The surface's DC is reused for later cells, so its font, colour and mode are restored below.
    // A font left selected there could not be deleted when SelectCaptionFonts replaces it.
    const HGDIOBJ oldFont = SelectObject(dc, underline ? underlinedFont_.Get() : captionFont_.Get());
    const std::wstring& caption = params.Row->WideName;
    SIZE extent{};
    GetTextExtentPoint32W(dc, caption.c_str(), static_cast<int>(caption.size()), &extent);
    RECT label = params.LabelRect;
    OffsetRect(&label, -bounds.left, -bounds.top);
    // The highlight covers the text plus 2 pixels on either side, not the whole label column. A
    // text 60 wide gives 64, or less if the label ends sooner.
    label.right = std::min(label.right, label.left + extent.cx + 4);
    COLORREF text = GetSysColor(COLOR_WINDOWTEXT);
    if (params.Selected) {
        text = GetSysColor(COLOR_HIGHLIGHTTEXT);
        // A selection in a list without the focus is shown in the shadow colour.
        FillSolid(dc, label, GetSysColor(params.ListFocused ? COLOR_HIGHLIGHT : COLOR_BTNSHADOW));
    } else if (params.Hot && params.HandPoint) {
        text = GetSysColor(COLOR_HOTLIGHT);
    }
    const int oldMode = SetBkMode(dc, TRANSPARENT);
    const COLORREF oldColor = SetTextColor(dc, text);
    TextOutW(dc, label.left + 2, label.top + (label.bottom - label.top - extent.cy) / 2, caption.c_str(),
             static_cast<int>(caption.size()));
    if (params.Focused) {
        DrawFocusRect(dc, &label);
    }
    SetTextColor(dc, oldColor);
    SetBkMode(dc, oldMode);
    SelectObject(dc, oldFont);
    BitBlt(params.Canvas, bounds.left, bounds.top, width, height, dc, 0, 0, SRCCOPY);
}

// Makes plain and underlined copies of the view's font, and does so again only when the view's
// font handle changes. It has to run before either font is used.
void TThumbnails::SelectCaptionFonts() {
    const HFONT viewFont = view_.FontHandle();
    if (viewFont != captionFontSource_) {
        LOGFONTW description{};
        GetObjectW(viewFont, sizeof(description), &description);
        captionFont_ = MakeFont(description);
        description.lfUnderline = TRUE;
        underlinedFont_ = MakeFont(description);
        captionFontSource_ = viewFont;
        // A new font may take the handle that a freed one had: captions kept under that handle are no longer valid.
        captions_.clear();
    }
}

// Asks the view for a label's rectangle once and keeps it relative to the icon's corner, so that
// scrolling does not spoil it. With the icon at (100, 200) and the label at (90, 320), (-10, 120)
// is kept; with the icon scrolled to (100, 150), the label comes out at (90, 270).
RECT TThumbnails::LabelRect(int index, const TVirtualItem& row, UINT state, const RECT& icon, bool listFocused) {
    // The list view measures a focused caption in full, and may treat a selected one apart too.
    const UINT key = (state & (LVIS_SELECTED | LVIS_FOCUSED)) | (listFocused ? 0x10000U : 0U);
    const auto found = labels_.find(row.Id);
    RECT label{};
    // The caption is compared as well, because a changed text under the same Id may need a
    // rectangle of another size.
    if (found != labels_.end() && found->second.State == key && found->second.Caption == row.WideName) {
        label = found->second.Offset;
        OffsetRect(&label, icon.left, icon.top);
        return label;
    }
    label = view_.ItemRect(index, LVIR_LABEL);
    RECT offset = label;
    OffsetRect(&offset, -icon.left, -icon.top);
    labels_[row.Id] = TLabelPlace{row.WideName, key, offset};
    return label;
}

// The background goes first because the surface still holds the previous cell. The caption and the
// focus frame go last, over the picture.
void TThumbnails::DrawCell(TListDrawParams& params) {
    RECT cell{};
    UnionRect(&cell, &params.IconRect, &params.LabelRect);
    FillSolid(params.Canvas, cell, GetSysColor(COLOR_WINDOW));
    DrawThumbnail(params);
    FinishCell(params);
}

void TThumbnails::FinishCell(const TListDrawParams& params) {
    DrawCaption(params);
    if (params.Focused) {
        DrawFocusRect(params.Canvas, &params.IconRect);
    }
}

// Draws on the list's shared surface at its origin and then copies the square to the middle of the
// icon rectangle. Without that surface the cell still gets its background and caption.
void TThumbnails::DrawThumbnail(TListDrawParams& params) {
    TVirtualList& list = parts_.State.List;
    TDibSurface& surface = list.Surface();
    if (!surface) {
        return;
    }
    const int side = parts_.State.ThumbSize;
    const RECT& icon = params.IconRect;
    const int x = (icon.left + icon.right - side) / 2;
    const int y = (icon.top + icon.bottom - side) / 2;
    TVirtualItem& row = *params.Row;
    // The two kinds of picture have separate slots, so switching between them does not overwrite
    // the other one.
    TThumbSlot& slot = params.Rendered ? row.RenderThumb : row.DiagramThumb;
    list.SetMethod(params.Method != 0);
    // Pictures drawn before the window is ready are blank, so they are not kept.
    if (params.Method != 0 && parts_.State.FormReady) {
        // A kept picture goes straight into the cell that is being composed.
        if (cellSurface_ && params.Canvas == cellSurface_.Dc() && list.CopyThumb(slot, side, cellSurface_, x, y)) {
            ++counts_.Restored;
            // The tint goes on the cell's copy, so the kept picture stays without it.
            if (params.Selected) {
                TintSquare(cellSurface_, side, GetSysColor(COLOR_HIGHLIGHT), x, y);
            }
            return;
        }
        if (list.RestoreThumb(slot)) {
            ++counts_.Restored;
        } else {
            DrawPicture(params, surface.Dc());
            // The slot is filled before the selection is tinted below. In the other order the
            // highlight would be stored and would show after the row is deselected.
            list.UpdateThumb(slot);
        }
    } else {
        DrawPicture(params, surface.Dc());
    }
    if (params.Selected) {
        TintSquare(surface, side, GetSysColor(COLOR_HIGHLIGHT));
    }
    BitBlt(params.Canvas, x, y, side, side, surface.Dc(), 0, 0, SRCCOPY);
}

void TThumbnails::DrawPicture(const TListDrawParams& params, HDC target) {
    ++counts_.Drawn;
    const int side = parts_.State.ThumbSize;
    const TVirtualItem& row = *params.Row;
    // A row that is not a file, or has no data, shows its icon square from the image list, by the
    // index that BuildThumbImageList gave it.
    if (!params.IsFile || !row.Data) {
        // The icon's image is masked: what the surface held before must not show through it.
        FillSolid(target, RECT{0, 0, side, side}, GetSysColor(COLOR_BTNFACE));
        if (imageList_) {
            ImageList_Draw(imageList_.Get(), row.ImageIndex, target, 0, 0, ILD_NORMAL);
        } else {
            FillSolid(target, RECT{0, 0, side, side}, GetSysColor(COLOR_BTNFACE));
        }
    } else if (params.Rendered) {
        TRenderParams render;
        GetThumbRenderParams(target, side, side, *row.Data, static_cast<std::uint8_t>(params.RenderThumbMode),
                             renderSettings_, render);
        RenderLight(render);
    } else if (parts_.Diagram != nullptr) {
        parts_.Diagram->DrawPreview(target, side, side, row.Data->Ies, ThumbnailFlags);
    }
}

// Starts again from a clean background, since the failed attempt may have left part of a cell. The
// picture comes from default-made records and does not go into a slot, so it cannot replace a kept
// picture.
void TThumbnails::DrawInvalidCell(TListDrawParams& params) {
    RECT cell{};
    UnionRect(&cell, &params.IconRect, &params.LabelRect);
    FillSolid(params.Canvas, cell, GetSysColor(COLOR_WINDOW));
    TDibSurface& surface = parts_.State.List.Surface();
    if (surface) {
        const int side = parts_.State.ThumbSize;
        const tIES invalid;
        if (params.Rendered) {
            TRenderParams render;
            TiesData data;
            GetThumbRenderParams(surface.Dc(), side, side, data, 1, renderSettings_, render);
            RenderLight(render);
        } else if (parts_.Diagram != nullptr) {
            parts_.Diagram->DrawPreview(surface.Dc(), side, side, invalid, ThumbnailFlags);
        }
        const RECT& icon = params.IconRect;
        BitBlt(params.Canvas, (icon.left + icon.right - side) / 2, (icon.top + icon.bottom - side) / 2, side, side,
               surface.Dc(), 0, 0, SRCCOPY);
    }
    FinishCell(params);
}

void TThumbnails::DrawCaption(const TListDrawParams& params) {
    const RECT& label = params.LabelRect;
    if (label.right <= label.left || label.bottom <= label.top || params.Row == nullptr) {
        return;
    }
    SelectCaptionFonts();
    const bool underline = params.UnderlineCold || (params.Hot && params.UnderlineHot);
    COLORREF text = GetSysColor(COLOR_WINDOWTEXT);
    COLORREF back = GetSysColor(COLOR_WINDOW);
    if (params.Hot && params.HandPoint) {
        text = GetSysColor(COLOR_HOTLIGHT);
    }
    // Selection is tested after the hot state and so wins over its colour.
    if (params.Selected) {
        text = GetSysColor(COLOR_HIGHLIGHTTEXT);
        back = GetSysColor(params.ListFocused ? COLOR_HIGHLIGHT : COLOR_BTNSHADOW);
    }
    const HDC dc = params.Canvas;
    const HFONT font = underline ? underlinedFont_.Get() : captionFont_.Get();
    const std::wstring& caption = params.Row->WideName;
    // A caption drawn before with the same text, size, colours and font comes back as it was: laying out the lines
    // costs more than the whole rest of a cell that comes from its slot.
    const int width = label.right - label.left;
    const int height = label.bottom - label.top;
    // The pixel copies below write rows straight into memory, without GDI's clipping. They are
    // therefore allowed only when the target is the cell surface and the label lies wholly inside
    // it.
    const bool composed = cellSurface_ && dc == cellSurface_.Dc() && label.left >= 0 && label.top >= 0 &&
                          label.right <= cellSurface_.Width() && label.bottom <= cellSurface_.Height();
    // Walks the label's rows on the surface and gives each one's address with its byte offset in
    // the tightly packed copy. For a label 50 wide, row 2 is at 2 * 50 * 4 = 400.
    const auto rowsOf = [&](const auto& copy) {
        std::uint8_t* at = cellSurface_.Bits() + label.top * cellSurface_.Stride() + label.left * 4;
        for (int line = 0; line < height; ++line, at += cellSurface_.Stride()) {
            copy(at, static_cast<std::size_t>(line) * width * 4);
        }
    };
    TCaptionPixels* kept = nullptr;
    if (composed) {
        const auto found = captions_.find(params.Row->Id);
        // Everything that affects the pixels has to match. The font handle also tells an
        // underlined caption from a plain one.
        if (found != captions_.end() && found->second.Caption == caption && found->second.Width == width &&
            found->second.Height == height && found->second.Text == text && found->second.Back == back &&
            found->second.Font == font) {
            rowsOf([&](std::uint8_t* at, std::size_t from) {
                std::memcpy(at, found->second.Pixels.data() + from, static_cast<std::size_t>(width) * 4);
            });
            return;
        }
        // At the limit the whole cache is dropped. This comes before the entry is taken, as
        // clearing later would leave kept pointing at nothing.
        if (captions_.size() >= MaxKeptCaptions) {
            captions_.clear();
        }
        kept = &captions_[params.Row->Id];
        *kept = TCaptionPixels{caption, width, height, text, back, font, {}};
    }
    const HGDIOBJ oldFont = SelectObject(dc, font);
    FillSolid(dc, label, back);
    const int oldMode = SetBkMode(dc, TRANSPARENT);
    const COLORREF oldColor = SetTextColor(dc, text);
    RECT area = label;
    DrawTextW(dc, caption.c_str(), static_cast<int>(caption.size()), &area, CaptionFormat);
    SetTextColor(dc, oldColor);
    SetBkMode(dc, oldMode);
    SelectObject(dc, oldFont);
    // Pixels are stored only for a caption drawn on the surface; one drawn straight on another DC
    // is laid out again each time.
    if (kept != nullptr) {
        kept->Pixels.resize(static_cast<std::size_t>(width) * height * 4);
        rowsOf([&](const std::uint8_t* at, std::size_t to) {
            std::memcpy(kept->Pixels.data() + to, at, static_cast<std::size_t>(width) * 4);
        });
    }
}
