#pragma once

#include "pictures/diagram_options.h"
#include "shell/folder_tree.h"
#include "ui/file_list_model.h"
#include "ui/folder_history.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class TMainWindow;
class TDiagramView;
class TListPasses;
class TFileSelection;
class TFolderNavigation;
class TSettings;
class TThumbnails;
class TListFilter;
class TFavorites;
class TListMenu;
class TListInput;
class TFileCommands;
class TConversions;
class TMagnifier;
class TOptionsPanel;
class TDpiScaling;
class TColorDialog;
class TPrinting;
class TMaxIntegration;
class TServerLink;
class TRenderWindow;
class TCompareWin;

// A remembered favourite folder: its look state byte and its path.
struct TFavoriteRec {
    std::uint8_t State = 0;
    std::wstring Path;
};

// What the concerns of the main window share. Each field has one writer, named beside it; the others read.
struct TMainState {
    // Set at the first showing; nothing is drawn into the diagram view before (main window).
    bool FormReady = false;
    // List passes that run now; a close asked for meanwhile waits for the outermost one (list passes).
    int BusyDepth = 0;
    bool Busy() const { return BusyDepth > 0; }
    // Read also by a caption pass's worker, before each row.
    std::atomic<bool> CloseRequested = false;
    // Runs when the outermost pass has ended (main window: carries out a held-back close).
    std::function<void()> OnPassesEnded;
    // Set while the list is emptied or refilled; the list's change events then do nothing.
    bool ListRefillLock = false;
    // False while Up or Down is held in the tree (navigation).
    bool TreeChangeEnabled = true;
    // The next list change first selects RememberedName (navigation sets both, selection clears).
    bool SelectPending = false;
    std::wstring RememberedName;
    // The row last made current, by identity, so that a sort, a filter or a delete cannot move it (selection).
    TRowId LastSelected = NoRow;
    // The shown file's full path, empty when none (selection), and the listed folder (navigation).
    std::wstring CurrentFilePath;
    TvclPath CurrentFolder;
    // The tree node whose folder the list shows (navigation).
    TTreeNode* ListedNode = nullptr;
    // Set when the settings could not be written (settings); reported when the window goes.
    bool SettingsWriteFailed = false;
    // Settings that several concerns read (settings).
    int ThumbSize = 100;
    int ThumbBorder = 20;
    int DpiSetting = -1;
    std::wstring StartPath;
    int InfoLines = 7;
    std::vector<TFavoriteRec> Favorites;
    // The display probe found a scaled device context, and the system blends pictures (main window).
    bool DisplayScaled = false;
    bool AlphaBlendAvailable = false;
    // The icons of the two file kinds in the system image lists (main window).
    TFileIcons Icons;
    // The diagram options of every picture that the window draws (diagram view).
    TQuickDrawOptions Options;

    TVirtualList List;
    TBrowseHistory History;

    // Favourites: the list's view, 0 list, 1 diagram thumbnails, 2 rendered previews, as a favourite keeps it
    // (the thumbnails' view switch).
    int ViewMode = 0;
};

// Counts a list pass from its start to its end, also when it fails, so that a close asked for meanwhile runs once,
// after the outermost pass.
class TBusyScope {
public:
    explicit TBusyScope(TMainState& state) : state_(state) { ++state_.BusyDepth; }
    ~TBusyScope() {
        if (--state_.BusyDepth == 0 && state_.OnPassesEnded) {
            state_.OnPassesEnded();
        }
    }
    TBusyScope(const TBusyScope&) = delete;
    TBusyScope& operator=(const TBusyScope&) = delete;

private:
    TMainState& state_;
};

// Runs a handler after the one that an event already had, so that two concerns can share the event.
template <typename TEvent, typename THandler>
void Chain(TEvent& event, THandler handler) {
    event = [earlier = event, handler](auto&&... args) {
        if (earlier) {
            earlier(args...);
        }
        handler(args...);
    };
}

// Sets a flag for a scope and puts back what it was.
class TFlagScope {
public:
    TFlagScope(bool& flag, bool value) : flag_(flag), old_(flag) { flag_ = value; }
    ~TFlagScope() { flag_ = old_; }
    TFlagScope(const TFlagScope&) = delete;
    TFlagScope& operator=(const TFlagScope&) = delete;

private:
    bool& flag_;
    bool old_;
};

// What each concern of the main window is handed: the window with its controls, the shared state, the shell side of
// the folder tree and its neighbours.
struct TMainParts {
    TMainWindow& Window;
    TMainState& State;
    TShellFolderTree& Tree;
    TDiagramView* Diagram = nullptr;
    TListPasses* Passes = nullptr;
    TFileSelection* Selection = nullptr;
    TFolderNavigation* Navigation = nullptr;
    TSettings* Settings = nullptr;
    TThumbnails* Thumbnails = nullptr;
    TListFilter* Filter = nullptr;
    TFavorites* Favorites = nullptr;
    TListMenu* Menu = nullptr;
    TListInput* Input = nullptr;
    TFileCommands* Commands = nullptr;
    TConversions* Conversions = nullptr;
    TMagnifier* Magnifier = nullptr;
    TOptionsPanel* OptionsPanel = nullptr;
    TDpiScaling* Dpi = nullptr;
    TPrinting* Printing = nullptr;
    TMaxIntegration* MaxIntegration = nullptr;
    TServerLink* ServerLink = nullptr;
    // The windows beside the main one; none in a window made without the desktop.
    TRenderWindow* Render = nullptr;
    TCompareWin* Compare = nullptr;
    // The colour dialog that the render window and the save-picture window share, with its custom colours.
    TColorDialog* ColorDialog = nullptr;
};
