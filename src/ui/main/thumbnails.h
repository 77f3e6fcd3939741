#pragma once

#include <windows.h>

#include <commctrl.h>

#include "toolkit/dib_surface.h"
#include "toolkit/gdi_handles.h"
#include "toolkit/list_view.h"
#include "ui/render_params.h"

#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

struct TMainParts;
struct TVirtualItem;
class TCheckBox;
class TRadioButton;

// The views of the file list, in the order of their radio buttons.
enum class TListKind : unsigned char { List = 0, Thumbnails = 1, Rendered = 2 };

// What one row's drawing needs: the options, read at each row, and the row's own state.
struct TListDrawParams {
    HDC Canvas = nullptr;
    TVirtualItem* Row = nullptr;
    bool Selected = false;
    bool Focused = false;
    bool Hot = false;
    bool ListStyle = true;
    bool ListFocused = false;
    bool UnderlineCold = false;
    bool UnderlineHot = false;
    bool HandPoint = false;
    bool DrawPicture = true;
    bool DrawCaption = true;
    RECT LabelRect{};
    RECT IconRect{};
    bool IsFile = false;
    bool Thumbnails = false;
    bool Rendered = false;
    int Method = 0;          // "Advanced repaint": 0 draws every time, 1 or 2 keeps the pictures
    int RenderThumbMode = 0; // "Def Render Thumb", the mode of the rendered thumbnails' parameters
};

// How many thumbnail pictures were drawn and how many came back from their slots, for tests and measurements.
struct TThumbCounts {
    int Drawn = 0;
    int Restored = 0;
};

// The list's three views (a list of small icons, diagram thumbnails, rendered thumbnails), the image list of the
// thumbnail views, the icon spacing for captions of several lines, and the drawing of every thumbnail cell from the
// model's cached pictures. A file is read only when its cell is painted.
class TThumbnails {
public:
    explicit TThumbnails(TMainParts& parts);
    ~TThumbnails();
    TThumbnails(const TThumbnails&) = delete;
    TThumbnails& operator=(const TThumbnails&) = delete;

    // 0 list, 1 diagram thumbnails, 2 rendered thumbnails: checks that view's radio button, whose click switches.
    void SetViewStyle(int view);
    TListKind ViewKind() const;
    bool ThumbnailView() const { return ViewKind() != TListKind::List; }

    // After a refill in a thumbnail view: the image list for the new rows, and their spacing.
    void RebuildThumbImageList();
    // Fills the image list (frame, folder, the four file kinds, then each further system icon of the rows) and gives
    // every row its image there.
    void BuildThumbImageList();
    HIMAGELIST ThumbImageList() const { return imageList_.Get(); }
    // Outside the list view: the spacing, then the list view's count again.
    void ApplyIconSpacing(HIMAGELIST images);
    // The spacing that the tallest caption needs, within the model's caption lines.
    void UpdateIconSpacing(HIMAGELIST images);
    // For the caption pass: the spacing in a thumbnail view, nothing in the list view.
    void UpdateCaptionSpacing();

    // The render window's settings, which "Def Render Thumb" may leave out.
    void SetRenderSettings(const TRenderWindowSettings& settings) { renderSettings_ = settings; }

    TThumbCounts Counts() const { return counts_; }

private:
    void RadioButtonListClick();
    void RadioButtonThumbnailsClick();
    // The "View" submenu's items show the chosen view with a check.
    void CheckViewItem();
    // With a clip, a cell that lies wholly outside it is left alone. A page gives the options it read once.
    void CustomDrawItem(int index, UINT state, HDC dc, bool& defaultDraw, const RECT* clip = nullptr,
                        const TListDrawParams* options = nullptr);
    void CustomDrawPage(HDC dc, bool& drawn);
    RECT LabelRect(int index, const TVirtualItem& row, UINT state, const RECT& icon, bool listFocused);
    void getLVparams(TListDrawParams& params) const;
    // A row of the list view: its small icon and its caption, with the selection filled in.
    void DrawListRow(const TListDrawParams& params);
    // The caption fonts follow the list view's font.
    void SelectCaptionFonts();
    void DrawCell(TListDrawParams& params);
    void DrawThumbnail(TListDrawParams& params);
    void DrawPicture(const TListDrawParams& params, HDC target);
    void DrawInvalidCell(TListDrawParams& params);
    void DrawCaption(const TListDrawParams& params);
    void FinishCell(const TListDrawParams& params);

    TMainParts& parts_;
    TListView& view_;
    TRadioButton* list_ = nullptr;
    TRadioButton* thumbnails_ = nullptr;
    TRadioButton* rendered_ = nullptr;
    TCheckBox* method_ = nullptr;
    TCheckBox* renderThumb_ = nullptr;
    TCheckBox* underlineCold_ = nullptr;
    TCheckBox* underlineHot_ = nullptr;
    TCheckBox* handPoint_ = nullptr;
    TCheckBox* antiAlias_ = nullptr;
    TCheckBox* antiAliasThumbs_ = nullptr;
    TImageListHandle imageList_;
    TRenderWindowSettings renderSettings_;
    TThumbCounts counts_;
    // The cell's picture before it goes on screen, and the caption fonts made from the list view's.
    TDibSurface cellSurface_;
    HFONT captionFontSource_ = nullptr;
    TFont captionFont_;
    TFont underlinedFont_;
    // Where each row's caption lies beside its picture, as the list view measured it; kept while the captions, the
    // focus, the font and the spacing stay, since the list view measures the caption again for every question.
    struct TLabelPlace {
        std::wstring Caption;
        UINT State = 0; // selection and focus of the row, and whether the list view has the focus
        RECT Offset{};
    };
    std::unordered_map<std::uint64_t, TLabelPlace> labels_;
    // The drawn captions of the rows lately shown, with what they were drawn from.
    struct TCaptionPixels {
        std::wstring Caption;
        int Width = 0;
        int Height = 0;
        COLORREF Text = 0;
        COLORREF Back = 0;
        HFONT Font = nullptr;
        std::vector<std::uint8_t> Pixels;
    };
    static constexpr std::size_t MaxKeptCaptions = 1024;
    std::unordered_map<std::uint64_t, TCaptionPixels> captions_;
    std::uint64_t labelsLayout_ = 0;
    // The data request of the list passes, which serves list rows; thumbnail rows take their image here.
    std::function<void(TListView&, TListItemRequest&)> passesData_;
};
