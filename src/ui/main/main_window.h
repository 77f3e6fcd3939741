#pragma once

#include "toolkit/form.h"
#include "ui/main/main_state.h"

#include <memory>
#include <string_view>

class TPanel;
class TSplitter;
class TTreeView;
class TListView;
class TPaintBox;
class TLabel;
class TGauge;
class TadvTrackbar;
class TGroupBoxEx;
struct TOptionBox;

// The main window's frame: it makes every control of the layout and lays out what the layout itself moves (splitters,
// folding option boxes). What the controls do belongs to the classes beside this one, which find the controls here.
class TMainWindow : public TForm {
public:
    TMainWindow();
    ~TMainWindow() override;

    // The control of that name anywhere in the window, or null.
    TControl* FindControl(std::wstring_view name) const;
    // The same, of a given kind: null also when the control of that name is of another kind.
    template <typename T>
    T* Find(std::wstring_view name) const {
        return dynamic_cast<T*>(FindControl(name));
    }

    TPanel& PanelLeftAll() const { return *panelLeftAll_; }
    TPanel& PanelRightAll() const { return *panelRightAll_; }
    TPanel& PanelImage() const { return *panelImage_; }
    TPanel& PanelMain() const { return *panelMain_; }
    TPanel& PanelMainHelper() const { return *panelMainHelper_; }
    TPanel& PanelInfo() const { return *panelInfo_; }
    TPanel& PanelProcessing() const { return *panelProcessing_; }
    TTreeView& FolderTreeView() const { return *folderTreeView_; }
    TListView& FolderListView() const { return *folderListView_; }
    TPaintBox& PaintBox() const { return *paintBox_; }
    TadvTrackbar& TrackBarDegree() const { return *trackBarDegree_; }
    TLabel& LabelInfo() const { return *labelInfo_; }

    // The options contents take the height of their boxes, and a gap below them is closed.
    void ArrangeOptionsPanel();

    TMainState& State() { return state_; }
    TMainParts& Parts() { return *parts_; }
    TShellFolderTree& ShellTree() { return *shellTree_; }
    TDiagramView& Diagram() { return *diagram_; }
    TListPasses& Passes() { return *passes_; }
    TFileSelection& Selection() { return *selection_; }
    TFolderNavigation& Navigation() { return *navigation_; }
    TSettings& Settings() { return *settings_; }

    // Window text: the title, then the name.
    void SetMainCaption(const std::wstring& name);
    // The current file, or the listed folder, by the "Display full path" option.
    void UpdateMainCaption();

    // The information panel shows one to seven lines of its label's font.
    struct TInfoMetrics {
        int MinHeight = 0;
        int MaxHeight = 0;
        int LineHeight = 0;
    };
    TInfoMetrics InfoLineMetrics() const;
    int InfoLineCount() const;
    // The panel's height for a number of lines, or a height snapped to whole lines; within one to seven lines.
    int InfoPanelHeight(int value, bool byLines) const;

private:
    void MakeConcerns();

    void BuildLeftColumn();
    void BuildRightColumn();
    void BuildOptionsPanel();
    TGroupBoxEx& BuildOptionBox(const TOptionBox& box, int top, int width);
    void KeepOptionsInView();

    TPanel* panelLeftAll_ = nullptr;
    TPanel* panelRightAll_ = nullptr;
    TPanel* panelImage_ = nullptr;
    TPanel* panelMain_ = nullptr;
    TPanel* panelMainHelper_ = nullptr;
    TPanel* panelInfo_ = nullptr;
    TPanel* panelProcessing_ = nullptr;
    TTreeView* folderTreeView_ = nullptr;
    TListView* folderListView_ = nullptr;
    TPaintBox* paintBox_ = nullptr;
    TadvTrackbar* trackBarDegree_ = nullptr;
    TLabel* labelInfo_ = nullptr;

    TMainState state_;
    std::unique_ptr<TShellFolderTree> shellTree_;
    std::unique_ptr<TMainParts> parts_;
    std::unique_ptr<TDiagramView> diagram_;
    std::unique_ptr<TListPasses> passes_;
    std::unique_ptr<TFileSelection> selection_;
    std::unique_ptr<TFolderNavigation> navigation_;
    std::unique_ptr<TSettings> settings_;
};
