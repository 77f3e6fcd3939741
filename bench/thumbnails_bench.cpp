#include <windows.h>

#include <objbase.h>

#include "bench.h"

#include "core/win/handle.h"
#include "shell/item_id_lists.h"
#include "support/scratch_folder.h"
#include "toolkit/application.h"
#include "toolkit/form.h"
#include "toolkit/list_view.h"
#include "ui/file_list_model.h"
#include "ui/main/list_passes.h"
#include "ui/main/main_window.h"
#include "ui/main/thumbnails.h"

#include <cstdio>
#include <string>

namespace {

constexpr char IesText[] = "IESNA:LM-63-2002\r\n[TEST]T1\r\nTILT=NONE\r\n1 -1 1 5 1 1 2 0.1 0.1 0\r\n1 1 10\r\n"
                           "0 22.5 45 67.5 90\r\n0\r\n100 95 80 40 10\r\n";

std::wstring ThumbFolder(const TScratchFolder& scratch, int count) {
    const std::wstring folder = scratch.MakeFolder(L"thumbs" + std::to_wstring(count));
    for (int i = 0; i < count; ++i) {
        const std::wstring path = folder + L"\\lamp " + std::to_wstring(i) + L".ies";
        const TKernelHandle file = OwnFileHandle(
            CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr));
        DWORD written = 0;
        WriteFile(file.Get(), IesText, sizeof(IesText) - 1, &written, nullptr);
    }
    return folder;
}

void PaintNow(TListView& view) {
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
    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    {
        const TScratchFolder scratch;
        const std::wstring folder = ThumbFolder(scratch, 10000);
        const TFormPtr<TMainWindow> window = CreateForm<TMainWindow>();
        // A page as a desktop window shows it.
        window->SetBounds(0, 0, 1280, 960);
        window->Show();
        Application().ProcessMessages();
        TVirtualList& list = window->State().List;
        const TItemIdList pidl = PidlFromPath(folder);
        list.Clear();
        window->Passes().FillFileList(pidl.Get());
        TThumbnails& thumbs = *window->Parts().Thumbnails;
        TListView& view = window->FolderListView();

        for (const int kind : {1, 2}) {
            thumbs.SetViewStyle(kind);
            PaintNow(view);
            const TThumbCounts before = thumbs.Counts();
            const double drawn = BestSeconds(3, [&] {
                list.InvalidateThumbs(TThumbKind::Both, false);
                PaintNow(view);
            });
            const int painted = (thumbs.Counts().Drawn - before.Drawn) / 3;
            const double cached = BestSeconds(5, [&] { PaintNow(view); });
            const char* name = kind == 1 ? "diagram" : "rendered";
            std::printf("  %s: %d cells a page, %d of %d files read; drawn %.4f s, from the slots %.4f s\n", name,
                        painted, RowsRead(list), list.Count(), drawn, cached);
            ReportAtMost(kind == 1 ? "diagram view: files read / cells painted"
                                   : "rendered view: files read / cells "
                                     "painted",
                         static_cast<double>(RowsRead(list)) / std::max(1, painted), 1.0);
            ReportAtLeast(kind == 1 ? "diagram page drawn / repainted from the slots"
                                    : "rendered page drawn / repainted from the slots",
                          drawn / cached, 5);
        }
        list.Clear();
    }
    ReleaseDesktopFolder();
    CoUninitialize();
});

} // namespace
