#include "pictures/picture_pipeline.h"

#include "core/results.h"
#include "core/text_codes.h"
#include "core/win/system_messages.h"
#include "pictures/compute/box_filter.h"
#include "pictures/picture_background.h"
#include "pictures/polar_diagram.h"
#include "toolkit/dib_surface.h"

#include <atomic>
#include <cstring>
#include <thread>

std::unique_ptr<TCompatibleBitmapSimple> PictureSnapshot;

namespace {

std::mutex drawing;
std::atomic<std::thread::id> drawingThread{};

void ShowSurfaceFailure(const TQuickDrawOptions& options, int code) {
    if (options.ShowMessages) {
        ShowLastErrorBox(code, WideToAnsi(ErrorCodeText(code)));
    }
}

struct TScaleAndMode {
    TPictureScale Scale;
    TDiagramMode Mode;
};

TScaleAndMode ScaleFor(std::int32_t flags, const TQuickDrawOptions& options, int width, int factor) {
    if (flags & dfThumbnail) {
        return {{width * factor, 100, factor}, dmThumbnail};
    }
    if (flags & dfExport) {
        return {{width * factor, 326, factor}, dmExport};
    }
    return {options.Stretch ? TPictureScale{width * factor, 326, factor} : TPictureScale{factor, 1, factor}, dmScreen};
}

// A surface kept from one drawing for the next of the same size. A new surface of a file's supersampled size costs
// more than all the drawing on it, and a batch draws hundreds of the same size; a large one is let go after its
// drawing. Used under the drawing lock only.
class TKeptSurface {
public:
    // The surface at that size as a new one is: every byte 0 and its DC in its first state. Empty when the system
    // refused it; Error() of the result then tells why.
    TDibSurface& Fresh(int width, int height) {
        if (surface_ && surface_.Width() == width && surface_.Height() == height) {
            RestoreDC(surface_.Dc(), saved_);
            std::memset(surface_.Bits(), 0, static_cast<std::size_t>(surface_.Stride()) * height);
        } else {
            surface_ = TDibSurface();
            surface_ = TDibSurface::Create(width, height);
        }
        saved_ = surface_ ? SaveDC(surface_.Dc()) : 0;
        return surface_;
    }

    // Lets a surface go that is too large to keep.
    void Done() {
        if (surface_ && static_cast<std::uint64_t>(surface_.Stride()) * surface_.Height() > KeepLimit) {
            surface_ = TDibSurface();
        }
    }

private:
    // Four times a picture of 512 x 512 pixels.
    static constexpr std::uint64_t KeepLimit = std::uint64_t{2048} * 2048 * 4;

    TDibSurface surface_;
    int saved_ = 0;
};

TKeptSurface keptTarget;
TKeptSurface keptLarge;

// The 4x drawing into the target: GDI's halftone stretch where asked for, else the box filter.
void DownsampleBitmap(TDibSurface& target, TDibSurface& large, bool halftone) {
    const int width = target.Width();
    const int height = target.Height();
    if (halftone) {
        SetStretchBltMode(target.Dc(), HALFTONE);
        SetBrushOrgEx(target.Dc(), 0, 0, nullptr);
        StretchBlt(target.Dc(), 0, 0, width, height, large.Dc(), 0, 0, width * 4, height * 4, SRCCOPY);
    } else {
        const std::uint8_t* source = large.Bits();
        BoxFilterQuarter(source, large.Stride(), target.Bits(), target.Stride(), width, height);
    }
}

int DoRenderPicture(HDC dc, int width, int height, const tIES& ies, std::int32_t flags,
                    const TQuickDrawOptions& options, bool keepCopy) {
    struct TDone {
        ~TDone() {
            keptTarget.Done();
            keptLarge.Done();
        }
    } done;
    TDibSurface& target = keptTarget.Fresh(width, height);
    if (!target) {
        SetLastError(target.Error());
        ShowSurfaceFailure(options, ErrorCodes::BitmapResources);
        return ErrorCodes::BitmapResources;
    }
    const bool supersample = options.AntiAlias && (options.AAThumbnails || !(flags & dfThumbnail));
    const int factor = supersample ? 4 : 1;
    TDibSurface* largeSurface = nullptr;
    if (supersample) {
        largeSurface = &keptLarge.Fresh(width * 4, height * 4);
        if (!*largeSurface) {
            SetLastError(largeSurface->Error());
            ShowSurfaceFailure(options, ErrorCodes::AntiAliasResources);
            return ErrorCodes::AntiAliasResources;
        }
    }
    TDibSurface& large = supersample ? *largeSurface : target;
    HDC drawingDc = supersample ? large.Dc() : target.Dc();
    const TScaleAndMode chosen = ScaleFor(flags, options, width, factor);
    int result = 0;
    if (flags & dfBackground) {
        result = DrawPictureBackground(drawingDc, width * factor, height * factor, options.FontHeight,
                                       chosen.Mode == dmThumbnail, true, chosen.Scale, options.BackColor,
                                       options.GridColor, true);
    }
    if (result == 0 && (flags & dfDiagram)) {
        result = DrawDiagram(drawingDc, width * factor, height * factor, ies, options, chosen.Mode, chosen.Scale,
                             options.PlaneIndex);
    }
    if (supersample) {
        DownsampleBitmap(target, large, options.HalftoneDownscale);
    }
    BitBlt(dc, 0, 0, width, height, target.Dc(), 0, 0, SRCCOPY);
    if (keepCopy) {
        PictureSnapshot.reset();
        PictureSnapshot = std::make_unique<TCompatibleBitmapSimple>(target.Dc(), width, height);
    }
    return result;
}

} // namespace

bool PictureBusy() {
    return drawingThread.load() != std::thread::id();
}

int RenderPicture(HDC dc, int width, int height, const tIES& ies, std::int32_t flags, const TQuickDrawOptions& options,
                  bool keepCopy, bool* turnedAway) {
    if (turnedAway != nullptr) {
        *turnedAway = false;
    }
    // A repaint reached from inside a drawing would wait for itself.
    if (drawingThread.load() == std::this_thread::get_id()) {
        if (turnedAway != nullptr) {
            *turnedAway = true;
        }
        return 0;
    }
    const std::lock_guard<std::mutex> lock(drawing);
    drawingThread = std::this_thread::get_id();
    struct TClear {
        ~TClear() { drawingThread = std::thread::id(); }
    } clear;
    return DoRenderPicture(dc, width, height, ies, flags, options, keepCopy);
}
