#include <windows.h>

#include "bench.h"
#include "window_bench_setup.h"

#include "shell/item_id_lists.h"
#include "support/scratch_folder.h"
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

// A keystroke in the caption filter over a listed folder against listing that folder: the filter must not cost the
// user more than the folder did.
const TBenchmark filter("list filter", [] {
    const TBenchApartment apartment;
    const TScratchFolder scratch;
    const TFormPtr<TMainWindow> window = ShownMainWindow();
    const TItemIdList folderPidl = PidlFromPath(LampFolder(scratch, L"filter10000", 10000, "IESNA91\r\n"));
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
    std::printf("  %d files: listing %.3f s, one caption filter pass %.3f s (%d rows shown)\n", list.AllCount(), listed,
                filtered, shown);
    ReportAtMost("caption filter pass / listing", filtered / listed, 1.0);
    std::fflush(stdout);
    edit.SetText(std::wstring());
    list.Clear();
});

} // namespace
