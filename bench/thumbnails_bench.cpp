/*
 * Measures how much work one page of thumbnails costs in a folder of 10000 small photometric
 * files. The list is filled once, then painted in both view styles, first with the thumbnails
 * invalidated and then from what is kept. The counts show whether files beyond the visible page
 * were read.
 */
#include <windows.h>

#include "bench.h"
#include "window_bench_setup.h"

#include "shell/item_id_lists.h"
#include "support/scratch_folder.h"
#include "toolkit/form.h"
#include "toolkit/list_view.h"
#include "ui/file_list_model.h"
#include "ui/main/list_passes.h"
#include "ui/main/main_window.h"
#include "ui/main/thumbnails.h"

#include <cstdio>
#include <string>

namespace {

// The fourth and fifth numbers after TILT announce five vertical angles and one horizontal angle,
// so five angles, one angle and five intensities must follow.
constexpr char IesText[] = "IESNA:LM-63-2002\r\n[TEST]T1\r\nTILT=NONE\r\n1 -1 1 5 1 1 2 0.1 0.1 0\r\n1 1 10\r\n"
                           "0 22.5 45 67.5 90\r\n0\r\n100 95 80 40 10\r\n";

void PaintNow(TListView& view) {
    // RDW_UPDATENOW paints before the call returns, so a timing around it covers the drawing.
    RedrawWindow(view.Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
}

int RowsRead(const TVirtualList& list) {
    int read = 0;
    for (int index = 0; index < list.Count(); ++index) {
        read += list.Item(index).Data && list.Item(index).Data->State != TLoadState::NotRead ? 1 : 0;
    }
    return read;
}

const TBenchmark thumbnails("thumbnails", [] {
    // Declared first, so the apartment outlives the window and the id list.
    const TBenchApartment apartment;
    const TScratchFolder scratch;
    const std::wstring folder = LampFolder(scratch, L"thumbs10000", 10000, IesText);
    // A page as a desktop window shows it.
    const TFormPtr<TMainWindow> window = ShownMainWindow(SIZE{1280, 960});
    TVirtualList& list = window->State().List;
    const TItemIdList pidl = PidlFromPath(folder);
    list.Clear();
    window->Passes().FillFileList(pidl.Get());
    TThumbnails& thumbs = *window->Parts().Thumbnails;
    TListView& view = window->FolderListView();

    for (const int kind : {1, 2}) {
        thumbs.SetViewStyle(kind);
        PaintNow(view);
        // Taken after a first paint, which therefore stays out of the count.
        const TThumbCounts before = thumbs.Counts();
        const double drawn = BestSeconds(3, [&] {
            list.InvalidateThumbs(TThumbKind::Both, false);
            PaintNow(view);
        });
        // The three timed runs share the count: 60 thumbnails drawn make 20 cells a page.
        const int painted = (thumbs.Counts().Drawn - before.Drawn) / 3;
        const double cached = BestSeconds(5, [&] { PaintNow(view); });
        const char* name = kind == 1 ? "diagram" : "rendered";
        std::printf("  %s: %d cells a page, %d of %d files read; drawn %.4f s, from the slots %.4f s\n", name, painted,
                    RowsRead(list), list.Count(), drawn, cached);
        // RowsRead counts from the filling of the list, so the second style's figure includes what
        // the first one read.
        ReportAtMost(kind == 1 ? "diagram view: files read / cells painted"
                               : "rendered view: files read / cells "
                                 "painted",
                     static_cast<double>(RowsRead(list)) / std::max(1, painted), 1.0);
        ReportAtLeast(kind == 1 ? "diagram page drawn / repainted from the slots"
                                : "rendered page drawn / repainted from the slots",
                      drawn / cached, 5);
    }
    list.Clear();
});

} // namespace
