#pragma once

#include "toolkit/form.h"
#include "ui/main/main_state.h"

#include <memory>
#include <stdexcept>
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
class TSpeedButton;
struct TOptionBox;
class TSplashWindow;
class TRenderWindow;
class TCompareWin;
class TPrinting;
class TMaxIntegration;
class TPictureExport;
class TWinSaveBitmap;
class TServerLink;
class TColorDialog;

// The main window's frame: it makes every control of the layout and lays out what the layout itself moves (splitters,
// folding option boxes). What the controls do belongs to the classes beside this one, which find the controls here.
// How the window starts. The program's own window shows the splash and takes paths from later starts; it keeps its
// settings beside the program and opens the path of its command line. A window made for a test does none of that
// unless asked.
struct TMainWindowOptions {
    bool Desktop = false;
    std::wstring SettingsPath;
    std::wstring OpenPath;
};

// A second start of the program forwards its command line with this message; the window posts the other to itself
// when a forwarded path had to wait.
constexpr UINT WMOpenRequest = 1999;
constexpr UINT WMRetryOpenRequest = WM_APP + 1;
// The window posts this to itself at its first showing, to come to the front once the splash is gone.
constexpr UINT WMDeferredStart = 1976;

class TMainWindow : public TForm {
public:
    explicit TMainWindow(TMainWindowOptions options = {});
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
    // Every option box's folding or unfolding arranges the panel.
    void GroupBoxExOtherExpand();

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

    // The metrics of the display changed: thumbnails and pictures are drawn again.
    void DetectDisplayScaling();
    // Opens the path that a second start forwarded, unless a pass or a modal window holds it back.
    void ProcessOpenRequest();
    // The icons of the two file types, with a copy marked as changed, in the list's image lists; again after the
    // associations changed them.
    void BuildTypeIcons();

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    void MakeConcerns();
    void MakeSideWindows();
    void WireSideWindowButtons();
    // The strip's Render button shows or hides the render window; its Save button runs the save-picture window.
    void SpeedButtonRenderClick(const TSpeedButton& sender);
    void SpeedButtonSaveClick(TSpeedButton& sender);
    void KeepDialogFolders();
    void FreeSideWindows();
    void WireLifecycle();
    void FormCreate();
    void ApplyLoadedOptions();
    void FormShow();
    void FormClose(TCloseAction& action);
    void FormDestroy();
    void CloseSplash(DWORD lingerMs);
    void PassesEnded();
    void LoadHandCursors();
    void SetupHints();
    void ProbeSystem();
    void OpenRequest();
    void RedrawForDisplayChange();
    // False when the close is not to go on: a server's window only hides, and a list pass holds the close back.
    bool WMClose();
    void WMSettingChange(WPARAM action);
    void WMSizing(const RECT& proposed);

    void BuildLeftColumn();
    void BuildRightColumn();
    void BuildOptionsPanel();
    TGroupBoxEx& BuildOptionBox(const TOptionBox& box, int top, int width);
    void PanelMainResize();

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

    TMainWindowOptions options_;
    bool shownOnce_ = false;
    bool closed_ = false;
    SIZE lastProbe_{};
    HIMAGELIST largeIcons_ = nullptr;
    HIMAGELIST smallIcons_ = nullptr;
    std::unique_ptr<TSplashWindow> splash_;
    bool splashClosed_ = false;
    TMainState state_;
    std::unique_ptr<TShellFolderTree> shellTree_;
    std::unique_ptr<TMainParts> parts_;
    std::unique_ptr<TDiagramView> diagram_;
    std::unique_ptr<TListPasses> passes_;
    std::unique_ptr<TFileSelection> selection_;
    std::unique_ptr<TFolderNavigation> navigation_;
    std::unique_ptr<TSettings> settings_;
    std::unique_ptr<TThumbnails> thumbnails_;
    std::unique_ptr<TListFilter> filter_;
    std::unique_ptr<TFavorites> favorites_;
    std::unique_ptr<TListMenu> menu_;
    std::unique_ptr<TListInput> input_;
    std::unique_ptr<TFileCommands> commands_;
    std::unique_ptr<TConversions> conversions_;
    std::unique_ptr<TMagnifier> magnifier_;
    std::unique_ptr<TOptionsPanel> optionsPanel_;
    std::unique_ptr<TDpiScaling> dpi_;
    std::unique_ptr<TPrinting> printing_;
    std::unique_ptr<TMaxIntegration> maxIntegration_;
    std::unique_ptr<TServerLink> serverLink_;
    std::unique_ptr<TColorDialog> colorDialog_;
    TFormPtr<TRenderWindow> renderWindow_;
    TFormPtr<TCompareWin> compareWindow_;
    std::unique_ptr<TPictureExport> pictureExport_;
    TFormPtr<TWinSaveBitmap> saveBitmap_;
};

// The control of that name and kind, which the layout always makes: a missing one is a fault of the program.
template <typename T>
T& Named(const TMainWindow& window, std::wstring_view name) {
    T* control = window.Find<T>(name);
    if (control == nullptr) {
        throw std::logic_error("the main window lacks a control of its layout");
    }
    return *control;
}
