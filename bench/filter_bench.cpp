#include <windows.h>

#include <objbase.h>

#include "bench.h"

#include "core/win/handle.h"
#include "shell/item_id_lists.h"
#include "support/scratch_folder.h"
#include "toolkit/application.h"
#include "toolkit/check_box.h"
#include "toolkit/edit.h"
#include "toolkit/form.h"
#include "ui/file_list_model.h"
#include "ui/main/list_filter.h"
#include "ui/main/list_passes.h"
#include "ui/main/main_window.h"

#include <cstdio>
#include <string>

namespace {

std::wstring SmallFilesFolder(const TScratchFolder& scratch, int count) {
    const std::wstring folder = scratch.MakeFolder(L"filter" + std::to_wstring(count));
    for (int i = 0; i < count; ++i) {
        const std::wstring path = folder + L"\\lamp " + std::to_wstring(i) + L".ies";
        const TKernelHandle file = OwnFileHandle(
            CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr));
        DWORD written = 0;
        WriteFile(file.Get(), "IESNA91\r\n", 9, &written, nullptr);
    }
    return folder;
}

// A keystroke in the caption filter over a listed folder against listing that folder: the filter must not cost the
// user more than the folder did.
const TBenchmark filter("list filter", [] {
    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    {
        const TScratchFolder scratch;
        const TFormPtr<TMainWindow> window = CreateForm<TMainWindow>();
        window->Show();
        Application().ProcessMessages();
        const TItemIdList folderPidl = PidlFromPath(SmallFilesFolder(scratch, 10000));
        TVirtualList& list = window->State().List;
        const double listed = BestSeconds(3, [&] {
            list.Clear();
            window->Passes().FillFileList(folderPidl.Get());
            KeepResult(list);
        });
        window->Find<TCheckBox>(L"CheckBoxAllTags")->SetChecked(false);
        // The bench's files hold no photometry; a row that the list focuses again would report that in a box.
        window->Find<TCheckBox>(L"CheckBoxMessages")->SetChecked(false);
        auto& edit = *window->Find<TEdit>(L"EditFilter");
        int shown = 0;
        // Each run types a different text, so that every one is a whole pass.
        int run = 0;
        const std::wstring texts[] = {std::wstring(L"lamp 99"), std::wstring(L"lamp 98")};
        const double filtered = BestSeconds(3, [&] {
            edit.SetText(texts[run++ % 2]);
            shown = list.Count();
        });
        std::printf("  %d files: listing %.3f s, one caption filter pass %.3f s (%d rows shown)\n", list.AllCount(),
                    listed, filtered, shown);
        ReportAtMost("caption filter pass / listing", filtered / listed, 1.0);
        std::fflush(stdout);
        edit.SetText(std::wstring());
        list.Clear();
    }
    ReleaseDesktopFolder();
    CoUninitialize();
});

} // namespace
