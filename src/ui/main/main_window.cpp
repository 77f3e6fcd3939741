#include "ui/main/main_window.h"

#include "controls/group_box_ex.h"
#include "controls/slider.h"
#include "core/paths.h"
#include "core/win/file_system.h"
#include "core/win/shared_state.h"
#include "toolkit/button.h"
#include "toolkit/check_box.h"
#include "toolkit/combo_box.h"
#include "toolkit/edit.h"
#include "toolkit/gauge.h"
#include "toolkit/gdi_handles.h"
#include "toolkit/glyphs.h"
#include "toolkit/label.h"
#include "toolkit/list_box.h"
#include "toolkit/list_view.h"
#include "toolkit/paint_box.h"
#include "toolkit/panel.h"
#include "toolkit/radio_button.h"
#include "toolkit/speed_button.h"
#include "toolkit/splitter.h"
#include "toolkit/track_bar.h"
#include "toolkit/tree_view.h"
#include "ui/compare_window.h"
#include "ui/main/context_menu.h"
#include "ui/main/conversions.h"
#include "ui/main/diagram_view.h"
#include "ui/main/dpi_scaling.h"
#include "ui/main/favorites.h"
#include "ui/main/file_commands.h"
#include "ui/main/file_selection.h"
#include "ui/main/folder_navigation.h"
#include "ui/main/list_filter.h"
#include "ui/main/list_input.h"
#include "ui/main/list_passes.h"
#include "ui/main/magnifier.h"
#include "ui/main/max_integration.h"
#include "ui/main/option_boxes.h"
#include "ui/main/options_panel.h"
#include "ui/main/picture_export.h"
#include "ui/main/printing.h"
#include "ui/main/server_link.h"
#include "ui/main/settings.h"
#include "ui/main/thumbnails.h"
#include "ui/render_window.h"
#include "ui/save_picture_window.h"
#include "ui/splash_window.h"

#include <algorithm>

namespace {

constexpr int DesignWidth = 1000;
constexpr int DesignHeight = 768;
constexpr int LeftColumnWidth = 460;
constexpr int DiagramPanelHeight = 488;
constexpr int RightColumnMinWidth = 200;
constexpr int OptionsPanelWidth = 144;
constexpr int SplitterThickness = 4;
constexpr int InfoLines = 7;
constexpr int InfoMargin = 4;

// Inside an option box: the room beside and below the controls, and between two lines of them.
constexpr int BoxMargin = 6;
constexpr int LineGap = 2;
constexpr int BesideGap = 4;

int KindHeight(TOptionKind kind) {
    switch (kind) {
    case TOptionKind::CheckBox:
    case TOptionKind::RadioButton:
        return 17;
    case TOptionKind::ComboBox:
    case TOptionKind::Edit:
        return 21;
    case TOptionKind::TrackBar:
        return 24;
    case TOptionKind::Label:
        return 13;
    case TOptionKind::Button:
        return 23;
    case TOptionKind::SpeedButton:
        return 22;
    case TOptionKind::ListBox:
        return 60;
    case TOptionKind::PaintBox:
        return 46;
    }
    return 17;
}

TPanel& MakePanel(TWinControl& parent, const wchar_t* name) {
    TPanel& panel = parent.Make<TPanel>();
    panel.Name = name;
    panel.SetBevels(TBevel::None);
    panel.ShowCaption = false;
    return panel;
}

TControl& MakeOptionControl(TWinControl& box, const TOptionRow& row) {
    using namespace OptionFlags;
    TControl* made = nullptr;
    switch (row.Kind) {
    case TOptionKind::CheckBox: {
        auto& check = box.Make<TCheckBox>(row.Caption);
        check.AllowGrayed = (row.Flags & ThreeState) != 0;
        check.SetState(static_cast<TCheckState>(row.Default));
        made = &check;
        break;
    }
    case TOptionKind::RadioButton: {
        auto& radio = box.Make<TRadioButton>(row.Caption);
        radio.SetChecked(row.Default != 0);
        made = &radio;
        break;
    }
    case TOptionKind::ComboBox: {
        auto& combo = box.Make<TComboBox>();
        std::wstring_view items = row.Caption;
        while (!items.empty()) {
            const auto bar = items.find(L'|');
            combo.Add(std::wstring(items.substr(0, bar)));
            items = bar == std::wstring_view::npos ? std::wstring_view() : items.substr(bar + 1);
        }
        combo.SetDropDownCount(8);
        combo.SetItemIndex(row.Default);
        made = &combo;
        break;
    }
    case TOptionKind::Edit: {
        auto& edit = box.Make<TEdit>(row.Caption);
        if (row.Max > 0) {
            edit.SetMaxLength(row.Max);
        }
        edit.SetReadOnly((row.Flags & ReadOnly) != 0);
        made = &edit;
        break;
    }
    case TOptionKind::TrackBar: {
        auto& track = box.Make<TTrackBar>();
        track.SetShowTicks(false);
        track.SetRange(row.Min, row.Max);
        track.SetPosition(row.Default);
        made = &track;
        break;
    }
    case TOptionKind::Label: {
        auto& label = box.Make<TLabel>(row.Caption);
        label.SetAutoSize(false);
        label.SetLayout(TTextLayout::Center);
        made = &label;
        break;
    }
    case TOptionKind::Button:
        made = &box.Make<TButton>(row.Caption);
        break;
    case TOptionKind::SpeedButton: {
        auto& button = box.Make<TSpeedButton>(row.Caption);
        button.Flat = true;
        button.SetDown(row.Default != 0);
        made = &button;
        break;
    }
    case TOptionKind::ListBox: {
        auto& list = box.Make<TListBox>(true);
        list.SetItemHeight(13);
        made = &list;
        break;
    }
    case TOptionKind::PaintBox:
        made = &box.Make<TPaintBox>();
        break;
    }
    made->Name = row.Name;
    made->Hint = row.Hint;
    made->SetVisible((row.Flags & Hidden) == 0);
    made->SetEnabled((row.Flags & Disabled) == 0);
    return *made;
}

TControl* FindIn(const TWinControl& parent, std::wstring_view name) {
    for (const auto& child : parent.Controls()) {
        if (child->Name == name) {
            return child.get();
        }
        if (const auto* windowed = dynamic_cast<const TWinControl*>(child.get())) {
            if (TControl* found = FindIn(*windowed, name)) {
                return found;
            }
        }
    }
    return nullptr;
}

} // namespace

TMainWindow::TMainWindow(TMainWindowOptions options) : options_(std::move(options)) {
    Name = L"MainWindow";
    SetFont({L"Tahoma", PointsHeight(8)});
    SetCaption(L"Candorix 3.6   ");
    Position = TFormPosition::ScreenCenter;
    SetBounds(0, 0, DesignWidth, DesignHeight);
    DisableAlign();
    BuildLeftColumn();
    // The main splitter sits right of the left column and keeps the right one at its smallest width.
    TSplitter& splitter = Make<TSplitter>(TAlign::Left);
    splitter.Name = L"Splitter";
    splitter.SetBounds(LeftColumnWidth, 0, SplitterThickness, ClientHeight());
    splitter.MinSize = RightColumnMinWidth;
    splitter.AutoSnap = false;
    BuildRightColumn();
    EnableAlign();
    ArrangeOptionsPanel();
    MakeConcerns();
    WireLifecycle();
}

TMainWindow::~TMainWindow() = default;

void TMainWindow::MakeConcerns() {
    shellTree_ = std::make_unique<TShellFolderTree>(*folderTreeView_);
    parts_ = std::make_unique<TMainParts>(TMainParts{*this, state_, *shellTree_});
    diagram_ = std::make_unique<TDiagramView>(*parts_);
    passes_ = std::make_unique<TListPasses>(*parts_);
    selection_ = std::make_unique<TFileSelection>(*parts_);
    navigation_ = std::make_unique<TFolderNavigation>(*parts_);
    settings_ = std::make_unique<TSettings>(*parts_, options_.SettingsPath);
    parts_->Diagram = diagram_.get();
    parts_->Passes = passes_.get();
    parts_->Selection = selection_.get();
    parts_->Navigation = navigation_.get();
    parts_->Settings = settings_.get();
    // The concerns of the list's work; each wires its own controls.
    thumbnails_ = std::make_unique<TThumbnails>(*parts_);
    filter_ = std::make_unique<TListFilter>(*parts_);
    favorites_ = std::make_unique<TFavorites>(*parts_);
    menu_ = std::make_unique<TListMenu>(*parts_);
    input_ = std::make_unique<TListInput>(*parts_);
    commands_ = std::make_unique<TFileCommands>(*parts_);
    conversions_ = std::make_unique<TConversions>(*parts_);
    magnifier_ = std::make_unique<TMagnifier>(*parts_);
    optionsPanel_ = std::make_unique<TOptionsPanel>(*parts_);
    dpi_ = std::make_unique<TDpiScaling>(*parts_);
    printing_ = std::make_unique<TPrinting>(*parts_);
    maxIntegration_ = std::make_unique<TMaxIntegration>(*parts_);
    serverLink_ = std::make_unique<TServerLink>(*parts_);
    parts_->Thumbnails = thumbnails_.get();
    parts_->Filter = filter_.get();
    parts_->Favorites = favorites_.get();
    parts_->Menu = menu_.get();
    parts_->Input = input_.get();
    parts_->Commands = commands_.get();
    parts_->Conversions = conversions_.get();
    parts_->Magnifier = magnifier_.get();
    parts_->OptionsPanel = optionsPanel_.get();
    parts_->Dpi = dpi_.get();
    parts_->Printing = printing_.get();
    parts_->MaxIntegration = maxIntegration_.get();
    parts_->ServerLink = serverLink_.get();
}

void TMainWindow::SetMainCaption(const std::wstring& name) {
    const wchar_t* const prefix = TiesServer.ServerMode ? L"Candorix 3.6 Server Mode   " : L"Candorix 3.6   ";
    SetCaption(prefix + name);
}

void TMainWindow::UpdateMainCaption() {
    const auto* fullPath = Find<TCheckBox>(L"CheckBoxTitleBar");
    std::wstring name;
    if (fullPath != nullptr && fullPath->Checked()) {
        name = state_.CurrentFilePath.empty() ? state_.CurrentFolder.DisplayPath : state_.CurrentFilePath;
    } else if (!state_.CurrentFilePath.empty()) {
        name = ExtractFileNameW(state_.CurrentFilePath);
    }
    SetMainCaption(name);
}

void TMainWindow::BuildLeftColumn() {
    panelLeftAll_ = &MakePanel(*this, L"PanelLeftAll");
    panelLeftAll_->SetBounds(0, 0, LeftColumnWidth, ClientHeight());
    panelLeftAll_->SetAlign(TAlign::Left);

    folderTreeView_ = &panelLeftAll_->Make<TTreeView>();
    folderTreeView_->Name = L"FolderTreeView";
    folderTreeView_->SetHideSelection(false);
    folderTreeView_->SetAlign(TAlign::Client);

    // Bottom-aligned controls stack from the edge in the order of their bottoms: the diagram lowest, its splitter
    // above.
    const int imageTop = ClientHeight() - DiagramPanelHeight;
    panelImage_ = &MakePanel(*panelLeftAll_, L"PanelImage");
    panelImage_->SetBounds(0, imageTop, LeftColumnWidth, DiagramPanelHeight);
    panelImage_->SetAlign(TAlign::Bottom);
    TSplitter& splitter1 = panelLeftAll_->Make<TSplitter>(TAlign::Bottom);
    splitter1.Name = L"Splitter1";
    splitter1.SetBounds(0, imageTop - SplitterThickness, LeftColumnWidth, SplitterThickness);
    splitter1.MinSize = 1;

    TPanel& degree = MakePanel(*panelImage_, L"PanelDegree");
    constexpr int degreeHeight = 28;
    degree.SetBounds(0, 0, LeftColumnWidth, degreeHeight);
    degree.SetAlign(TAlign::Top);
    // Each a two-state button that can be up: Fit and Ortho are switches, the others stay down while their window
    // or job runs.
    struct TDiagramButton {
        const wchar_t* Name;
        const wchar_t* Glyph;
        int Group;
        bool Down;
        bool Enabled;
    };
    static constexpr TDiagramButton buttons[] = {
        {L"SpeedButtonFit", L"GLYPH_FIT", 2, false, true},
        {L"SpeedButtonOrtho", L"GLYPH_ORTHO", 3, true, true},
        {L"SpeedButtonRender", L"GLYPH_RENDER", 5, false, false},
        {L"SpeedButtonPrint", L"GLYPH_PRINT", 4, false, false},
        {L"SpeedButtonSave", L"GLYPH_SAVE", 4, false, false},
    };
    constexpr int buttonWidth = 26;
    int x = 2;
    for (const TDiagramButton& entry : buttons) {
        TSpeedButton& button = degree.Make<TSpeedButton>();
        button.Name = entry.Name;
        button.SetGlyph(LoadGlyphIcon(entry.Glyph));
        button.Flat = true;
        button.SetBounds(x, 2, buttonWidth, degreeHeight - 4);
        button.GroupIndex = entry.Group;
        button.AllowAllUp = true;
        button.SetDown(entry.Down);
        button.SetEnabled(entry.Enabled);
        x += buttonWidth + 2;
    }
    trackBarDegree_ = &degree.Make<TadvTrackbar>();
    trackBarDegree_->Name = L"TrackBar_Degree";
    trackBarDegree_->SetMin(-20);
    trackBarDegree_->SetMax(20);
    // The plane's angle is the slider's own text; a caption would cross it.
    trackBarDegree_->SetCaption(std::wstring());
    trackBarDegree_->SetBounds(x + 2, 2, LeftColumnWidth - x - 4, degreeHeight - 4);
    trackBarDegree_->SetAnchors({true, true, true, false});

    paintBox_ = &panelImage_->Make<TPaintBox>();
    paintBox_->Name = L"PaintBox";
    // The diagram view keeps it square below the strip; this is its place until the first layout.
    paintBox_->SetBounds(0, degreeHeight, DiagramPanelHeight - degreeHeight, DiagramPanelHeight - degreeHeight);

    // Read only when the diagram options are filled: it switches the beam-width legend line.
    TCheckBox& fwhm = panelImage_->Make<TCheckBox>(L"fwhm");
    fwhm.Name = L"CheckBoxFWHM";
    fwhm.AllowGrayed = true;
    fwhm.SetVisible(false);
}

void TMainWindow::BuildRightColumn() {
    const int width = ClientWidth() - LeftColumnWidth - SplitterThickness;
    panelRightAll_ = &MakePanel(*this, L"PanelRightAll");
    panelRightAll_->SetBounds(LeftColumnWidth + SplitterThickness, 0, width, ClientHeight());
    panelRightAll_->SetConstraints({.MinWidth = RightColumnMinWidth});
    panelRightAll_->SetAlign(TAlign::Client);
    panelRightAll_->DisableAlign();

    panelMain_ = &MakePanel(*panelRightAll_, L"PanelMain");
    panelMain_->SetBounds(width - OptionsPanelWidth, 0, OptionsPanelWidth, ClientHeight());
    panelMain_->SetAlign(TAlign::Right);
    BuildOptionsPanel();

    folderListView_ = &panelRightAll_->Make<TListView>();
    folderListView_->Name = L"FolderListView";
    folderListView_->SetAlign(TAlign::Client);

    panelInfo_ = &MakePanel(*panelRightAll_, L"PanelInfo");
    labelInfo_ = &panelInfo_->Make<TLabel>();
    labelInfo_->Name = L"LabelInfo";
    labelInfo_->SetAutoSize(false);
    labelInfo_->SetShowAccelChar(false);
    // Seven lines of the label's font; the panel's later height snaps to whole lines of it.
    int lineHeight = 13;
    {
        const HDC dc = GetDC(nullptr);
        const HGDIOBJ old = SelectObject(dc, labelInfo_->FontHandle());
        RECT rect{0, 0, 1000, 0};
        lineHeight = DrawTextW(dc, L"..", 2, &rect, DT_CALCRECT);
        SelectObject(dc, old);
        ReleaseDC(nullptr, dc);
    }
    const int infoHeight = InfoLines * lineHeight + 2 * InfoMargin;
    const int infoTop = ClientHeight() - infoHeight;
    panelInfo_->SetBounds(0, infoTop, width, infoHeight);
    panelInfo_->SetAlign(TAlign::Bottom);
    labelInfo_->SetBounds(InfoMargin, InfoMargin, width - 2 * InfoMargin, infoHeight - 2 * InfoMargin);
    labelInfo_->SetAnchors({true, true, true, true});

    TSplitter& splitter2 = panelRightAll_->Make<TSplitter>(TAlign::Bottom);
    splitter2.Name = L"Splitter2";
    splitter2.SetBounds(0, infoTop - SplitterThickness, width, SplitterThickness);
    splitter2.MinSize = 1;
    splitter2.AutoSnap = false;

    // Shown over the list while a long pass runs; hidden until then.
    panelProcessing_ = &panelRightAll_->Make<TPanel>();
    panelProcessing_->Name = L"PanelProcessing";
    panelProcessing_->ShowCaption = false;
    panelProcessing_->SetBounds(40, 40, 220, 52);
    panelProcessing_->Hide();
    TLabel& labelProcessing = panelProcessing_->Make<TLabel>(L"Processing...");
    labelProcessing.Name = L"LabelProcessing";
    labelProcessing.SetAutoSize(false);
    labelProcessing.SetBounds(8, 6, 204, 14);
    TGauge& gauge = panelProcessing_->Make<TGauge>();
    gauge.Name = L"GaugeSort";
    gauge.SetBounds(8, 24, 204, 20);

    panelRightAll_->EnableAlign();
}

void TMainWindow::BuildOptionsPanel() {
    panelMainHelper_ = &panelMain_->Make<TPanel>();
    panelMainHelper_->Name = L"PanelMainHelper";
    panelMainHelper_->ShowCaption = false;
    panelMainHelper_->SetBevels(TBevel::Lowered);
    panelMainHelper_->SetBorderWidth(2);
    panelMainHelper_->SetBounds(0, 0, OptionsPanelWidth, 2000);
    panelMainHelper_->SetAnchors({true, true, true, false});
    panelMainHelper_->DisableAlign();
    const int boxWidth = panelMainHelper_->AlignArea().Width;
    int top = 0;
    for (const TOptionBox& box : OptionBoxes()) {
        const TGroupBoxEx& made = BuildOptionBox(box, top, boxWidth);
        top += made.Height();
    }
    panelMainHelper_->EnableAlign();
    panelMain_->OnResize = [this](TControl&) { PanelMainResize(); };
}

TGroupBoxEx& TMainWindow::BuildOptionBox(const TOptionBox& box, int top, int width) {
    TGroupBoxEx& group = panelMainHelper_->Make<TGroupBoxEx>(box.Caption);
    group.Name = box.Name;
    group.SetBounds(0, top, width, 100);
    group.SetAlign(TAlign::Top);
    const int right = width - BoxMargin;
    int lineTop = group.CollapsedHeight() + 3;
    int lineHeight = 0;
    int x = BoxMargin;
    for (const TOptionRow& row : box.Rows) {
        const bool beside = (row.Flags & OptionFlags::Beside) != 0;
        const bool hidden = (row.Flags & OptionFlags::Hidden) != 0;
        TControl& control = MakeOptionControl(group, row);
        if (!beside && !hidden) {
            if (lineHeight > 0) {
                lineTop += lineHeight + LineGap;
            }
            lineHeight = 0;
            x = BoxMargin;
        }
        const int left = hidden ? BoxMargin : x;
        const int controlWidth = row.Width > 0 ? row.Width : right - left;
        const int controlHeight = row.Height > 0 ? row.Height : KindHeight(row.Kind);
        control.SetBounds(left, lineTop, controlWidth, controlHeight);
        if (!hidden) {
            lineHeight = std::max(lineHeight, controlHeight);
            x = left + controlWidth + BesideGap;
        }
    }
    group.SetHeight(box.Height > 0 ? box.Height : lineTop + lineHeight + BoxMargin);
    group.SetVisible(box.Visible);
    if (box.Collapsed) {
        group.SetCollapsed(true);
    }
    group.OnExpand = [this](TControl&) { GroupBoxExOtherExpand(); };
    return group;
}

void TMainWindow::GroupBoxExOtherExpand() {
    ArrangeOptionsPanel();
}

void TMainWindow::ArrangeOptionsPanel() {
    int bottom = 0;
    for (const auto& child : panelMainHelper_->Controls()) {
        if (child->Visible()) {
            bottom = std::max(bottom, child->Bottom());
        }
    }
    panelMainHelper_->SetHeight(bottom + 10);
    PanelMainResize();
    panelMainHelper_->Invalidate();
}

void TMainWindow::PanelMainResize() {
    TPanel& helper = *panelMainHelper_;
    if (helper.Top() + helper.Height() < panelMain_->Height()) {
        if (helper.Top() < 0) {
            helper.SetTop(panelMain_->Height() - helper.Height());
        }
        if (helper.Top() > 0) {
            helper.SetTop(0);
        }
    }
}

TMainWindow::TInfoMetrics TMainWindow::InfoLineMetrics() const {
    TInfoMetrics metrics;
    const HDC dc = GetDC(nullptr);
    const HGDIOBJ old = SelectObject(dc, labelInfo_->FontHandle());
    RECT rect{0, 0, 1000, 0};
    metrics.LineHeight = std::max(1, DrawTextW(dc, L"..", 2, &rect, DT_CALCRECT));
    SelectObject(dc, old);
    ReleaseDC(nullptr, dc);
    metrics.MinHeight = metrics.LineHeight + 2 * labelInfo_->Top();
    metrics.MaxHeight = metrics.MinHeight + 6 * metrics.LineHeight;
    return metrics;
}

int TMainWindow::InfoLineCount() const {
    const TInfoMetrics metrics = InfoLineMetrics();
    return (panelInfo_->Height() - 2 * labelInfo_->Top()) / metrics.LineHeight;
}

int TMainWindow::InfoPanelHeight(int value, bool byLines) const {
    const TInfoMetrics metrics = InfoLineMetrics();
    const int margin = 2 * labelInfo_->Top();
    const int h = metrics.LineHeight;
    const int height = byLines ? value * h : ((value - labelInfo_->Top() + h / 2) / h) * h;
    return std::max(std::min(height + margin, metrics.MaxHeight), metrics.MinHeight);
}

TControl* TMainWindow::FindControl(std::wstring_view name) const {
    return FindIn(*this, name);
}
