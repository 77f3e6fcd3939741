#include "ui/main/list_filter.h"

#include "core/scope_guard.h"
#include "core/text_codes.h"
#include "toolkit/button.h"
#include "toolkit/check_box.h"
#include "toolkit/edit.h"
#include "toolkit/list_view.h"
#include "toolkit/tree_view.h"
#include "ui/main/list_passes.h"
#include "ui/main/main_state.h"
#include "ui/main/main_window.h"

#include <algorithm>
#include <array>
#include <exception>
#include <vector>

namespace {

// The system's upper-casing of each byte, taken once: a pass then costs no system call per row.
const std::array<unsigned char, 256>& UpperTable() {
    static const std::array<unsigned char, 256> table = [] {
        std::array<unsigned char, 256> bytes{};
        for (int c = 0; c < 256; ++c) {
            char one = static_cast<char>(c);
            CharUpperBuffA(&one, 1);
            bytes[static_cast<std::size_t>(c)] = static_cast<unsigned char>(one);
        }
        return bytes;
    }();
    return table;
}

bool Contains(const std::string& text, const std::string& candidate, bool matchCase) {
    if (text.empty() || candidate.size() < text.size()) {
        return false;
    }
    if (matchCase) {
        return candidate.find(text) != std::string::npos;
    }
    const auto& upper = UpperTable();
    const auto same = [&upper](char a, char b) {
        return upper[static_cast<unsigned char>(a)] == upper[static_cast<unsigned char>(b)];
    };
    return std::search(candidate.begin(), candidate.end(), text.begin(), text.end(), same) != candidate.end();
}

bool IsChecked(const TMainWindow& window, const wchar_t* name) {
    const auto* box = window.Find<TCheckBox>(name);
    return box != nullptr && box->Checked();
}

} // namespace

bool MatchText(const std::string& text, const std::string& candidate, bool matchCase) {
    return Contains(text, candidate, matchCase);
}

bool FilterMatch(const TVirtualItem& row, const TFilter& filter) {
    if (row.NonFile) {
        return true;
    }
    if (filter.Scope != 0) {
        return Contains(filter.Text, row.AnsiName, filter.MatchCase);
    }
    if (!row.Data) {
        return false;
    }
    return std::any_of(row.Data->Info.begin(), row.Data->Info.end(),
                       [&filter](const std::string& line) { return Contains(filter.Text, line, filter.MatchCase); });
}

TListFilter::TListFilter(TMainParts& parts) : parts_(parts) {
    TMainWindow& window = parts_.Window;
    if (auto* edit = window.Find<TEdit>(L"EditFilter")) {
        edit->OnChange = [this](TControl&) { EditFilterChange(); };
    }
    if (auto* clear = window.Find<TButton>(L"ButtonClear")) {
        clear->OnClick = [this](TControl&) { ButtonClearClick(); };
    }
    for (const wchar_t* name : {L"CheckBoxAllTags", L"CheckBoxMatchCase"}) {
        if (auto* box = window.Find<TCheckBox>(name)) {
            box->OnClick = [this](TControl&) { CheckBoxAllTagsClick(); };
        }
    }
}

TFilter TListFilter::CurrentFilter() const {
    const TMainWindow& window = parts_.Window;
    TFilter filter;
    if (const auto* edit = window.Find<TEdit>(L"EditFilter")) {
        filter.Text = WideToAnsi(edit->Text());
    }
    filter.Scope = IsChecked(window, L"CheckBoxAllTags") ? 0 : 1;
    filter.MatchCase = IsChecked(window, L"CheckBoxMatchCase");
    return filter;
}

void TListFilter::EditFilterChange() {
    StartListFilter();
}

void TListFilter::CheckBoxAllTagsClick() {
    StartListFilter();
}

void TListFilter::ButtonClearClick() {
    if (auto* edit = parts_.Window.Find<TEdit>(L"EditFilter")) {
        edit->SetText(std::wstring());
    }
}

void TListFilter::Reapply() {
    if (parts_.State.List.IsFiltered() || !CurrentFilter().Text.empty()) {
        StartListFilter();
    }
}

void TListFilter::StartListFilter() {
    // A progress report serves the message queue, so the box can change while a pass runs.
    if (running_) {
        pending_ = true;
        return;
    }
    const TScopedValue<bool> running(running_, true);
    do {
        pending_ = false;
        RunPass();
    } while (pending_);
}

void TListFilter::RunPass() {
    TMainState& state = parts_.State;
    TVirtualList& list = state.List;
    TMainWindow& window = parts_.Window;
    TListView& view = window.FolderListView();
    TTreeView& tree = window.FolderTreeView();

    const TBusyScope busy(state);
    const TFlagScope lock(state.ListRefillLock, true);
    const TListSelection saved = list.SelectionOf(view.ItemFocused(), view.SelectedRows());
    const bool treeWasEnabled = tree.Enabled();
    const bool viewWasEnabled = view.Enabled();
    tree.SetEnabled(false);
    view.SetEnabled(false);
    // However the pass ends, the panel goes, the list learns its rows and both controls take input again.
    const TScopeExit unwind([&] {
        if (parts_.Passes != nullptr) {
            parts_.Passes->HideProcessing();
        }
        view.SetItemCount(list.Count());
        view.Tag = list.FileRowStart();
        tree.SetEnabled(treeWasEnabled);
        view.SetEnabled(viewWasEnabled);
        const TSelectionPlaces places = list.PlacesOf(saved);
        view.SetSelection(places.Selected, places.Focused, true);
        view.Invalidate();
    });

    TFilterInfo info;
    info.Filter = CurrentFilter();
    info.OnPrepare = [this](TVirtualItem& row, std::uint8_t scope) { return FilterPrepare(row, scope); };
    info.OnMatch = FilterMatch;
    info.OnProgress = [this](int index, bool first) { FilterProgress(index, first); };
    info.ProgressPreparedOnly = true;
    try {
        list.ApplyFilter(info);
    } catch (const std::exception&) {
        // The model has left filtered mode: every row shows, and the failure of one file goes no further.
    }
}

bool TListFilter::FilterPrepare(TVirtualItem& row, std::uint8_t scope) {
    if (scope != 0 || row.NonFile || !row.Data || row.Data->State != TLoadState::NotRead || parts_.Passes == nullptr) {
        return false;
    }
    // A refusal is kept in the row's record; the filter has no one to tell it to.
    std::string refused;
    parts_.Passes->ParseItemHeader(row, parts_.State.List.FolderPath(), &refused);
    return true;
}

void TListFilter::FilterProgress(int index, bool first) {
    if (parts_.Passes == nullptr) {
        return;
    }
    if (first) {
        parts_.Passes->ShowProcessing(5, index);
    } else {
        parts_.Passes->StepProgress(index);
    }
}
