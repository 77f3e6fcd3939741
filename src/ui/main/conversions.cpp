/*
 * Turns selected rows of the file list into files of another photometric format, adds each output
 * to the list as a row and reports the outcome. The two "Convert to" commands run as a batch
 * through ConvertSelectedFiles, while the type C command hands one row straight to
 * ConvertOneListFile. Both ways meet in AddOutputRow, which changes the list model, and end in
 * FinishListChange, which must follow the last change because it brings the view's count, the
 * order, the caption width and the filter up to date. Rows move and vanish during this, so code
 * here holds row ids or copies, not indexes, across a conversion.
 */
#include "ui/main/conversions.h"

#include "core/ies_writer.h"
#include "core/scope_guard.h"
#include "core/text_codes.h"
#include "core/win/system_messages.h"
#include "shell/item_id_lists.h"
#include "toolkit/check_box.h"
#include "toolkit/combo_box.h"
#include "toolkit/list_view.h"
#include "ui/main/changed_icons.h"
#include "ui/main/list_filter.h"
#include "ui/main/list_passes.h"
#include "ui/main/main_state.h"
#include "ui/main/main_window.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace {

constexpr const wchar_t* OneAbsoluteWarning =
    L"\r\rWarning: LDT file format doesn't support absolute photometry (-1 lm).\rPlease change lamp flux in the IES "
    L"file(s) manually or switch On 'Fix abs photometry' in Options/Other and try to export again.";
constexpr const wchar_t* SomeAbsoluteWarning =
    L"\r\rWarning: Some files have absolute photometry, but LDT file format doesn't support absolute photometry (-1 "
    L"lm).\rPlease change lamp flux in the IES file(s) manually or switch On 'Fix abs photometry' in Options/Other and "
    L"try to export again.";

// The photometric type whose angles the converters cannot take.
constexpr int TypeA = 3;
// The list's own image for files that this program wrote.
constexpr int ChangedImage = 3;

} // namespace

// The checks run in order of precedence. Counts that do not add up win over everything: 3 selected
// with 1 processed, 0 failed and 1 skipped gives 2, so the error text is returned. Next comes the
// message of a lone converted file, and whatever is left gets the batch text with the warning, if
// there is one.
std::wstring ConversionSummary(const TConversionCounts& counts, bool fixAbsChecked, const std::wstring& single) {
    std::wstring warning;
    if (counts.AbsoluteMet && !fixAbsChecked) {
        warning = counts.Selected == 1 ? OneAbsoluteWarning : SomeAbsoluteWarning;
    }
    if (counts.Processed + counts.Failed + counts.Skipped != counts.Selected) {
        return L"An unexpected error has occurred: " + std::to_wstring(counts.Processed) + L" files processed, " +
               std::to_wstring(counts.Failed) + L" failed, " + std::to_wstring(counts.Skipped) + L" skipped.";
    }
    // The conversion's own message already carries its warning.
    if (counts.Selected == 1 && counts.Processed == 1) {
        return single;
    }
    return BatchSummaryText(counts.Selected, counts.Processed, counts.Failed, counts.Skipped, warning);
}

TConversions::TConversions(TMainParts& parts) : parts_(parts) {
    // The owner window is read each time a box is shown, not once here, so a box belongs to
    // whatever window owns error boxes at that moment.
    ShowReport = [](const std::wstring& caption, const std::wstring& text) {
        MessageBoxW(ErrorBoxOwner.load(), text.c_str(), caption.c_str(), MB_ICONINFORMATION);
    };
    ShowError = [](int code, DWORD systemCode, const std::string& text) {
        ShowErrorBox(code, systemCode, text, MB_ICONEXCLAMATION);
    };
}

// The state is returned as a number, which callers compare with TCheckState values cast to int. A
// window without the box counts as state 0.
int TConversions::FixAbsState() const {
    const auto* box = parts_.Window.Find<TCheckBox>(L"CheckBoxFixAbs");
    return box != nullptr ? static_cast<int>(box->State()) : 0;
}

void TConversions::miConvertToClick(TFileKind target) {
    if (target == TFileKind::Ldt) {
        // The second argument is the kind of the sources, not of the output: rows of any other
        // kind are counted as skipped.
        ConvertSelectedFiles(ExportIesToLdtNamed, TFileKind::Ies);
    } else {
        ConvertSelectedFiles(ExportLdtToIesNamed, TFileKind::Ldt);
    }
}

void TConversions::miSaveAsTypeCClick() {
    TVirtualList& list = parts_.State.List;
    const int index = parts_.Window.FolderListView().ItemIndex();
    // The command ends silently when the current index is a folder row or lies outside the list,
    // when the row has no record, or when the list has no folder to write to.
    if (index < list.FileRowStart() || index >= list.Count() || !list.Item(index).Data || list.FolderPath().empty()) {
        return;
    }
    TVirtualItem& row = list.Item(index);
    std::string raised;
    // The header is parsed before the copy is taken, so that the copy holds the photometric data
    // the conversion works from.
    parts_.Passes->ParseItemHeader(row, list.FolderPath(), &raised);
    TexportResults results;
    // The record may go with its row when the output replaces it; the conversion works on a copy.
    const TiesData source = CopyIesData(*row.Data);
    ConvertOneListFile(source, FixAndSaveIes, true, results);
}

void TConversions::ConvertSelectedFiles(TConversion conversion, TFileKind kind) {
    TMainState& state = parts_.State;
    TVirtualList& list = state.List;
    TListView& view = parts_.Window.FolderListView();
    const std::vector<int> selected = view.SelectedRows();
    if (selected.empty() || list.FolderPath().empty()) {
        return;
    }
    const int fixAbs = FixAbsState();
    TexportResults results;
    results.Title = L"Convert to...";
    TConversionCounts counts;
    std::wstring single;
    // Rows are taken by identity: outputs added or replaced on the way move the others.
    std::vector<TRowId> rows;
    for (const int index : selected) {
        const TVirtualItem& row = list.Item(index);
        if (index >= list.FileRowStart() && row.Data) {
            rows.push_back(row.Id);
        }
    }
    // Folder rows and rows without a record were left out above, so this count can be smaller than
    // the view's selection.
    counts.Selected = static_cast<int>(rows.size());
    const TListSelection saved = list.SelectionOf(view.ItemFocused(), selected);
    {
        list.BeginUpdate();
        // Runs on every way out of the block, also when a conversion throws. The view learns the
        // new row count before the selection is set, so that the places found for the saved rows
        // lie within its range, and EndUpdate closes the update last.
        const TScopeExit restore([&] {
            view.SetItemCount(list.Count());
            const TSelectionPlaces places = list.PlacesOf(saved);
            view.SetSelection(places.Selected, places.Focused, false);
            list.EndUpdate();
        });
        for (const TRowId id : rows) {
            // A row that an output of this run has replaced counts nowhere.
            TVirtualItem* row = list.FindRow(id);
            if (row == nullptr || !row->Data) {
                continue;
            }
            if (row->Data->Kind != kind) {
                ++counts.Skipped;
                continue;
            }
            state.LastSelected = NoRow;
            std::string raised;
            parts_.Passes->ParseItemHeader(*row, list.FolderPath(), &raised);
            const TiesData& data = *row->Data;
            // The header has just been parsed, so a record that is still not Parsed, or is marked
            // invalid, cannot be converted and counts as failed rather than skipped.
            if (data.State != TLoadState::Parsed || data.Ies.Invalid) {
                ++counts.Failed;
                continue;
            }
            if (data.Ies.PhotType == TypeA) {
                ++counts.Skipped;
                continue;
            }
            // Zero or negative lumens mark absolute photometry. With the box unchecked the file is
            // skipped; with it grayed the file is converted without the fix. In both cases
            // AbsoluteMet stays set and the summary can warn; with it checked the warning is left
            // out.
            if (kind == TFileKind::Ies && data.Ies.Lumens <= 0) {
                counts.AbsoluteMet = true;
                if (fixAbs == static_cast<int>(TCheckState::Unchecked)) {
                    ++counts.Skipped;
                    continue;
                }
            }
            // `data` refers into the list's row, and ConvertOneListFile adds and may delete rows.
            // The copy keeps the file name valid for the message that is built afterwards.
            const TiesData source = CopyIesData(data);
            if (ConvertOneListFile(source, conversion, false, results)) {
                ++counts.Processed;
                // Each success overwrites the text before it, which does no harm because the
                // summary uses it just when one file was selected.
                single = FormatMessageText(results.Message, source.FileName, results.Target);
            } else {
                ++counts.Failed;
            }
            state.LastSelected = NoRow;
        }
    }
    FinishListChange();
    const std::wstring text = ConversionSummary(counts, fixAbs == static_cast<int>(TCheckState::Checked), single);
    ShowReport(results.Title, text);
}

// Success means that both the program code and the system code are zero. With `showBox` the method
// also finishes the list change and reports by itself; without it, the caller must do both after
// its last file.
bool TConversions::ConvertOneListFile(const TiesData& data, TConversion conversion, bool showBox,
                                      TexportResults& results) {
    const std::wstring folder = parts_.State.List.FolderPath();
    conversion(data, folder, FixAbsState() == static_cast<int>(TCheckState::Checked), results);
    if (results.Result.ErrorCode != 0 || results.Result.SystemCode != 0) {
        if (showBox) {
            ShowError(ErrorCodes::HelperUnexpected, results.Result.SystemCode, "Unexpected error.");
        }
        return false;
    }
    AddOutputRow(results.Target);
    if (showBox) {
        FinishListChange();
        ShowReport(results.Title, FormatMessageText(results.Message, data.FileName, results.Target));
    }
    return true;
}

void TConversions::AddOutputRow(const std::wstring& target) {
    TMainState& state = parts_.State;
    TVirtualList& list = state.List;
    // New rows go into the full list; the filter is applied again once the change is done.
    if (list.IsFiltered()) {
        list.ResetFilter();
    }
    // A negative index means that the icon for written files does not exist yet. It is made from
    // the first output, and if it is still negative afterwards the ordinary IES icon stands in.
    if (state.Icons.IesChangedIcon < 0) {
        AddChangedFileIcon(state.Icons, list.FolderPath() + target);
    }
    const int icon = state.Icons.IesChangedIcon >= 0 ? state.Icons.IesChangedIcon : state.Icons.IesIcon;
    // An output that overwrote a file already in the list would otherwise appear twice, so the old
    // row goes before the new one is added.
    RemoveListRowByName(target);
    TItemIdList pidl = PidlFromPath(list.FolderPath() + target);
    TVirtualItem& row = list.AddFile(target, icon, std::make_unique<TiesData>(CreateIesData(target)), std::move(pidl));
    row.SysIcon = icon;
    row.ImageIndex = ChangedImage;
    std::wstring caption;
    const auto* arrange = parts_.Window.Find<TComboBox>(L"ComboBoxCaption");
    const int key = arrange != nullptr ? arrange->ItemIndex() : 0;
    // Index 0, no index or no box means arranging by file name, which needs no parsing. Otherwise
    // the caption is the entry one past the key: key 2 reads info[3] and so needs at least four
    // entries. A shorter list or an empty entry falls back to the file name.
    if (key > 0) {
        std::string raised;
        parts_.Passes->ParseItemHeader(row, list.FolderPath(), &raised);
        const std::vector<std::string>& info = row.Data->Info;
        if (static_cast<std::size_t>(key) + 1 < info.size()) {
            caption = AnsiToWide(info[key + 1]);
        }
    }
    row.WideName = caption.empty() ? target : caption;
    row.AnsiName = WideToAnsi(row.WideName);
}

void TConversions::RemoveListRowByName(const std::wstring& name) {
    TVirtualList& list = parts_.State.List;
    // The search starts at the file rows, so a folder of the same name is left alone.
    for (int index = list.FileRowStart(); index < list.Count(); ++index) {
        const TVirtualItem& row = list.Item(index);
        if (row.Data && SameNameIgnoringCase(row.Data->FileName, name)) {
            // The id of the deleted row must not linger as the last selected one.
            if (row.Id == parts_.State.LastSelected) {
                parts_.State.LastSelected = NoRow;
            }
            list.Delete(index);
            return;
        }
    }
}

void TConversions::FinishListChange() {
    TVirtualList& list = parts_.State.List;
    TListView& view = parts_.Window.FolderListView();
    view.SetItemCount(list.Count());
    const auto* sort = parts_.Window.Find<TCheckBox>(L"CheckBoxSort");
    parts_.Passes->SortFileList(sort != nullptr ? static_cast<int>(sort->State()) : 0);
    parts_.Passes->UpdateCaptionWidth(false, false);
    // A filter that the new rows had to leave runs again over all of them.
    if (parts_.Filter != nullptr) {
        parts_.Filter->Reapply();
    }
    // The count is read again because the filter may have changed it; an empty list gives 0 as the
    // last row instead of -1.
    view.Redraw(0, std::max(list.Count() - 1, 0));
}
