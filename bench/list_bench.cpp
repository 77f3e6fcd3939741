#include <windows.h>

#include <objbase.h>

#include "bench.h"

#include "core/win/handle.h"
#include "shell/item_id_lists.h"
#include "support/scratch_folder.h"
#include "toolkit/application.h"
#include "toolkit/form.h"
#include "ui/file_list_model.h"
#include "ui/main/list_passes.h"
#include "ui/main/main_window.h"

#include <cstdio>
#include <string>

namespace {

// A folder of small files, made with the bare system calls so that the set-up costs little.
std::wstring SmallFilesFolder(const TScratchFolder& scratch, int count) {
    const std::wstring name = L"files" + std::to_wstring(count);
    const std::wstring folder = scratch.MakeFolder(name);
    for (int i = 0; i < count; ++i) {
        const std::wstring path = folder + L"\\lamp " + std::to_wstring(i) + L".ies";
        const TKernelHandle file = OwnFileHandle(
            CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr));
        DWORD written = 0;
        WriteFile(file.Get(), "IESNA91\r\n", 9, &written, nullptr);
    }
    return folder;
}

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
    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    {
        const TScratchFolder scratch;
        const TFormPtr<TMainWindow> window = CreateForm<TMainWindow>();
        window->Show();
        Application().ProcessMessages();
        // Ten times the files from 1,000 to 10,000: a larger folder costs minutes to make under Wine alone.
        const TListingTimes few = TimeListing(*window, SmallFilesFolder(scratch, 1000), 5);
        const TListingTimes many = TimeListing(*window, SmallFilesFolder(scratch, 10000), 3);
        ReportAtMost("listing 10,000 files / the shell's bare enumeration of them", many.Listed / many.Bare, 10);
        ReportAtMost("listing 10,000 files / listing 1,000 files", many.Listed / few.Listed, 12);
    }
    ReleaseDesktopFolder();
    CoUninitialize();
});

} // namespace
