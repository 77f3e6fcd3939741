#include <windows.h>

#include "bench.h"
#include "window_bench_setup.h"

#include "shell/item_id_lists.h"
#include "support/scratch_folder.h"
#include "toolkit/form.h"
#include "ui/file_list_model.h"
#include "ui/main/list_passes.h"
#include "ui/main/main_window.h"

#include <cstdio>
#include <string>

namespace {

struct TListingTimes {
    double Bare = 0;
    double Listed = 0;
};

// The bare enumeration against the road a folder change takes: the model emptied and filled, and the listing pass
// with its progress, in a shown window, with the caption "File name".
TListingTimes TimeListing(TMainWindow& window, const std::wstring& path, int runs) {
    const TItemIdList folderPidl = PidlFromPath(path);
    TComPtr<IShellFolder> folder;
    DesktopFolder().BindToObject(folderPidl.Get(), nullptr, IID_IShellFolder, folder.ReceiveVoid());
    if (!folder) {
        std::printf("  the folder does not bind\n");
        return {};
    }
    TListingTimes times;
    times.Bare = BestSeconds(runs, [&] {
        TComPtr<IEnumIDList> items;
        folder->EnumObjects(nullptr, SHCONTF_NONFOLDERS, items.Receive());
        int count = 0;
        TItemIdList item;
        while (items && items->Next(1, item.Receive(), nullptr) == S_OK) {
            ++count;
        }
        KeepResult(count);
    });
    TVirtualList& list = window.State().List;
    times.Listed = BestSeconds(runs, [&] {
        list.Clear();
        window.Passes().FillFileList(folderPidl.Get());
        KeepResult(list);
    });
    std::printf("  %d files: enumeration %.3f s, listing %.3f s\n", list.Count(), times.Bare, times.Listed);
    list.Clear();
    return times;
}

const TBenchmark list("file list", [] {
    const TBenchApartment apartment;
    const TScratchFolder scratch;
    const TFormPtr<TMainWindow> window = ShownMainWindow();
    // Ten times the files from 1,000 to 10,000: a larger folder costs minutes to make under Wine alone.
    const TListingTimes few = TimeListing(*window, LampFolder(scratch, L"files1000", 1000, "IESNA91\r\n"), 5);
    const TListingTimes many = TimeListing(*window, LampFolder(scratch, L"files10000", 10000, "IESNA91\r\n"), 3);
    ReportAtMost("listing 10,000 files / the shell's bare enumeration of them", many.Listed / many.Bare, 10);
    ReportAtMost("listing 10,000 files / listing 1,000 files", many.Listed / few.Listed, 12);
});

} // namespace
