#include "ui/main/file_selection.h"

#include "controls/slider.h"
#include "core/ies_reader.h"
#include "core/paths.h"
#include "core/program_title.h"
#include "core/text_codes.h"
#include "core/win/shared_state.h"
#include "toolkit/application.h"
#include "toolkit/label.h"
#include "toolkit/list_view.h"
#include "toolkit/paint_box.h"
#include "toolkit/speed_button.h"
#include "toolkit/timer.h"
#include "ui/main/diagram_view.h"
#include "ui/main/list_passes.h"
#include "ui/main/main_state.h"
#include "ui/main/main_window.h"
#include "ui/main/server_link.h"
#include "ui/render_window.h"

#include <algorithm>
#include <charconv>
#include <exception>

namespace {

constexpr const wchar_t* StripButtons[] = {L"SpeedButtonPrint", L"SpeedButtonFit", L"SpeedButtonOrtho",
                                           L"SpeedButtonRender", L"SpeedButtonSave"};
constexpr int ScrollDelayMs = 100;
// DrawPreview's modes for the main view: a current file, and the empty view.
constexpr int PreviewCurrentFile = 3;
constexpr int PreviewNoFile = 1;

// Closes the slider's update bracket however the filling ends.
class TSliderUpdate {
public:
    explicit TSliderUpdate(TadvTrackbar& slider) : slider_(slider) { slider_.BeginUpdate(); }
    ~TSliderUpdate() { slider_.EndUpdate(); }
    TSliderUpdate(const TSliderUpdate&) = delete;
    TSliderUpdate& operator=(const TSliderUpdate&) = delete;

private:
    TadvTrackbar& slider_;
};

} // namespace

TFileSelection::TFileSelection(TMainParts& parts) : parts_(parts) {
    parts_.Window.FolderListView().OnChange = [this](TListView& sender, int index, UINT, UINT) {
        FolderListViewChange(sender, index);
    };
}

TFileSelection::~TFileSelection() {
    parts_.Window.FolderListView().OnChange = nullptr;
}

void TFileSelection::FolderListViewChange(const TListView& /*sender*/, int index) {
    // Any row's change counts, focused or not: it runs a pending selection and the first one reports readiness.
    if (index >= 0 && parts_.State.List.IsIdle()) {
        DoFolderListViewChange(index);
    }
}

void TFileSelection::DoFolderListViewChange(int index) {
    TMainState& state = parts_.State;
    if (state.SelectPending) {
        SelectRememberedName();
    }
    TVirtualList& list = state.List;
    if (index < 0 || index >= list.Count()) {
        return;
    }
    // The first change tells the helper that the program is ready, also when it selects nothing new.
    if (parts_.ServerLink != nullptr) {
        parts_.ServerLink->ListChanged();
    }
    TListView& view = parts_.Window.FolderListView();
    const int focused = view.ItemFocused();
    const int boundary = list.FileRowStart();
    if (focused >= 0 && state.ListRefillLock && focused >= boundary) {
        state.ListRefillLock = false;
    }
    TVirtualItem& row = list.Item(index);
    const bool changed = row.Id != state.LastSelected;
    std::string raised;
    if (changed && !state.ListRefillLock && index == focused) {
        state.LastSelected = row.Id;
        if (row.IsFile() && row.Data && row.Data->State == TLoadState::NotRead) {
            parts_.Passes->ParseItemHeader(row, list.FolderPath(), &raised);
        }
        SelectListFile(index);
        if (parts_.Render != nullptr) {
            parts_.Render->CurrentFileChanged();
        }
        if (focused < boundary) {
            // Further folder rows change nothing: the first one already cleared the view.
            state.ListRefillLock = true;
        }
        ShowFileNameInTaskbar();
    }
    if (changed && focused >= 0) {
        parts_.Window.UpdateMainCaption();
    }
    if (!raised.empty()) {
        // The file is current as an invalid one by now; the reader's refusal is told as an error.
        try {
            throw TPhotometricFileError(raised);
        } catch (...) {
            Application().HandleException();
        }
    }
}

void TFileSelection::ShowFileNameInTaskbar() {
    const std::wstring name = ExtractFileNameW(parts_.State.CurrentFilePath);
    if (!name.empty()) {
        parts_.Window.PaintBox().SetCursor(Cursors::Cross);
        const std::wstring text = name + L" - " + TitleTextW;
        SetWindowTextW(Application().Handle(), text.c_str());
    } else {
        parts_.Window.PaintBox().SetCursor(Cursors::Default);
        Application().SetTitle(TitleTextW);
    }
}

void TFileSelection::SelectListFile(int index) {
    TMainState& state = parts_.State;
    TMainWindow& window = parts_.Window;
    const TVirtualList& list = state.List;
    TVirtualItem* row = index >= 0 && index < list.Count() ? &list.Item(index) : nullptr;
    const bool isFile = row != nullptr && row->IsFile() && row->Data;
    const bool valid = isFile && !row->Data->Ies.Invalid;
    for (const wchar_t* name : StripButtons) {
        if (auto* button = window.Find<TSpeedButton>(name)) {
            button->SetEnabled(valid);
        }
    }
    TadvTrackbar& slider = window.TrackBarDegree();
    // Through the paint box's own canvas, so that repaints and the magnifier show this picture afterwards.
    const auto draw = [&](int mode) {
        if (parts_.Diagram != nullptr) {
            parts_.Diagram->DrawOnPaintBox(mode);
        }
    };
    if (!isFile) {
        window.LabelInfo().SetText({});
        state.CurrentFilePath.clear();
        ResetIES(CurrentIes);
        {
            const TSliderUpdate update(slider);
            slider.SetEnabled(false);
            slider.SetEmboss(true);
        }
        state.Options.PlaneIndex = slider.Position();
        draw(PreviewNoFile);
        return;
    }

    const TiesData& data = *row->Data;
    CurrentIes = data.Ies;
    const bool multiPlane = CurrentIes.HAngles.size() > 1;
    if (CurrentIes.Invalid) {
        slider.SetEnabled(false);
        slider.SetEmboss(true);
    } else {
        const TSliderUpdate update(slider);
        slider.SetEmboss(false);
        slider.SetMin(0);
        slider.SetMax(std::max(static_cast<int>(CurrentIes.HAngles.size()) - 1, 0));
        if (multiPlane) {
            slider.SetPosition(IndexOfZeroHPlane(CurrentIes) + slider.Min());
        }
        slider.SetLabels(FillPlaneLabels(CurrentIes.HAngles));
        slider.SetEnabled(true);
        slider.SetShowWarn(!multiPlane);
        slider.SetTextWarn(L"Axial Symmetry");
    }
    state.Options.PlaneIndex = slider.Position();
    draw(PreviewCurrentFile);
    // The path comes from the listed folder, which the tree's selection may already have left.
    std::wstring folder = list.FolderPath();
    if (!folder.empty() && folder.back() != L'\\') {
        folder += L'\\';
    }
    state.CurrentFilePath = folder + data.FileName;
    if (CurrentIes.Invalid) {
        window.LabelInfo().SetText(data.Info.empty() ? std::wstring() : AnsiToWide(data.Info[InfoError]));
    } else {
        window.LabelInfo().SetText(L"Filename: " + data.FileName + L"\r" + AnsiToWide(HeaderSummary(data.Info, true)));
    }
}

void TFileSelection::SelectRememberedName() {
    TMainState& state = parts_.State;
    state.SelectPending = false;
    const TVirtualList& list = state.List;
    TListView& view = parts_.Window.FolderListView();
    for (int index = list.FileRowStart(); index < list.Count(); ++index) {
        const TVirtualItem& row = list.Item(index);
        if (!row.Data || !SameNameIgnoringCase(row.Data->FileName, state.RememberedName)) {
            continue;
        }
        view.SetFocus();
        view.SetItemIndex(index);
        scrollRow_ = row.Id;
        if (!scrollTimer_) {
            scrollTimer_ = std::make_unique<TTimer>();
            scrollTimer_->SetInterval(ScrollDelayMs);
            scrollTimer_->OnTimer = [this](TTimer& timer) { MyOnTimer(timer); };
        }
        scrollTimer_->SetEnabled(false);
        scrollTimer_->SetEnabled(true);
        return;
    }
}

void TFileSelection::MyOnTimer(TTimer& timer) {
    timer.SetEnabled(false);
    // The row may have moved by a sort or gone with a refill since it was selected.
    const int index = parts_.State.List.IndexOfId(scrollRow_);
    scrollRow_ = NoRow;
    if (index >= 0) {
        parts_.Window.FolderListView().EnsureVisible(index, false);
    }
}

std::vector<std::wstring> FillPlaneLabels(const std::vector<double>& hAngles) {
    std::vector<std::wstring> labels;
    labels.reserve(hAngles.size());
    for (const double angle : hAngles) {
        char text[32];
        // The shortest text that reads back as the same number; -0 shows as 0.
        const auto end = std::to_chars(text, text + sizeof text, angle == 0 ? 0.0 : angle).ptr;
        labels.emplace_back(text, end);
    }
    return labels;
}
