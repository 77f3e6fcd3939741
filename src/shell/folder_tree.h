#pragma once

#include <windows.h>

#include <shlobj.h>

#include "shell/com_ptr.h"
#include "shell/item_id_lists.h"
#include "toolkit/tree_view.h"

#include <memory>
#include <string>
#include <vector>

// The shell namespace as a tree, from the desktop down, filled as the user opens it. A folder that has subfolders
// but was not opened yet holds one placeholder child, a node without a record, so that the tree draws its button.

// What a node of the folder tree stands for.
struct TShellTree : TTreeNodeData {
    // The folder that holds the item; the desktop for the root.
    TComPtr<IShellFolder> ParentFolder;
    // The item below ParentFolder, and the item from the desktop down.
    TItemIdList RelPidl;
    TItemIdList AbsPidl;
    // The in-folder display name, and its form in the system code page.
    std::wstring WideCaption;
    std::string AnsiCaption;
};

// The three states of "Hide empty drives": items without attributes are kept, dropped, or dropped only directly
// under the desktop.
enum class TEmptyDrives : unsigned char { Keep, Hide, HideOnDesktop };

struct TFolderFilter {
    bool SkipZip = false;
    TEmptyDrives EmptyDrives = TEmptyDrives::Keep;
};

// One accepted item of a folder.
struct TShellChild {
    std::unique_ptr<TShellTree> Record;
    int IconIndex = 0;
    bool HasSubfolders = false;
};

// Zip archives appear among the folders. An item is taken for one when its file data says it is a plain file with
// the archive attribute, or when the shell says it is a stream.
bool IsZipItem(bool haveFindData, DWORD fileAttributes, SFGAOF shellAttributes);
// Whether an item whose shell attributes are `attributes` is hidden as an empty drive.
bool IsHiddenEmptyItem(SFGAOF attributes, TEmptyDrives mode, bool parentIsDesktop);

// The shell's icon and attributes of an item, by its absolute list; false when the shell cannot describe it.
bool DescribeShellItem(const ITEMIDLIST* absolute, SHFILEINFOW& info);
using TItemDescriber = bool (*)(const ITEMIDLIST* absolute, SHFILEINFOW& info);

// The folder items of `items`, an enumeration of `folder` (whose absolute list is `folderList`), that the filter
// keeps, in the enumeration's order. Items that the shell cannot describe are passed over.
std::vector<TShellChild> EnumShellFolder(IShellFolder& folder, const ITEMIDLIST* folderList, IEnumIDList& items,
                                         const TFolderFilter& filter, TItemDescriber describe = DescribeShellItem);
// The same for the folder's own enumeration of its subfolders; none when it has none to give.
std::vector<TShellChild> ListShellSubfolders(IShellFolder& folder, const ITEMIDLIST* folderList,
                                             const TFolderFilter& filter);

// The folder that a record's item is; empty when it is none.
TComPtr<IShellFolder> BindNodeFolder(const TShellTree& record);

// Two names of one folder: what the main window shows as its path, and the desktop's parsing name of it.
struct TvclPath {
    std::wstring DisplayPath;
    std::wstring ParsingName;
};

// Near the desktop (levels 0 and 1) the editing name reads better; deeper down the parsing name is a path, unless it
// names a virtual folder by "::{class id}".
TvclPath GetVclPath(const ITEMIDLIST* absolute, int level);

// The caption chain that the settings keep for a folder: each caption from the root down, each followed by "/". A
// caption that holds "/" itself (Wine's desktop lists the Unix root so) ends the walk there.
std::vector<std::wstring> SplitCaptionChain(const std::wstring& chain);

// What SaveTreeState keeps: the selected node, the top visible node and every expanded node below the root, in tree
// order. A missing node is an empty list.
struct TTreeState {
    TItemIdList Selected;
    TItemIdList Top;
    std::vector<TItemIdList> Expanded;
};

// Which node a row of the file list stands for. The list shows below the folder of the selected node first a parent
// row (when asked for and the node has a parent), then one row per child node, then the files.
enum class TRowTarget : unsigned char {
    // The folder that the row itself shows (the selected node for the parent row and for files).
    Shown,
    // The folder that opening the row goes to.
    Open,
};

// `row` is -1 when no row is focused; rows at or after `firstFileRow` are files.
TTreeNode* ListRowToTreeNode(int row, TTreeNode* selected, TRowTarget target, bool parentRow, int firstFileRow);

// Record of a node; null for the placeholder and for none.
TShellTree* NodeRecord(const TTreeNode* node);
// The node's absolute list; null when it has no record.
const ITEMIDLIST* GetNodePidl(const TTreeNode* node);
// Whether the node's parsing name parses back into an item: false for virtual items that only the shell can open.
bool IsParsableNode(const TTreeNode* node);
// The node after `node` in tree order (children first), or null.
TTreeNode* NextInTreeOrder(const TTreeNode* node);
// The first child for the same item as `absolute`.
TTreeNode* FindChildByPidl(const TTreeNode* node, const ITEMIDLIST* absolute);
// The last node in tree order for the same item.
TTreeNode* FindTreeNodeByPidl(const TTreeView& tree, const ITEMIDLIST* absolute);
// The shell's order of two nodes' items, as the desktop compares them; a node without an item counts as equal.
int CompareTreeNodes(const TTreeNode& first, const TTreeNode& second);
// The caption chain of a node, as SplitCaptionChain reads it.
std::wstring CaptionChainOf(const TTreeNode* node);

// The shell side of the main window's folder tree. The tree view's Tag is 1 while a walk below opens nodes, so that
// the tree's handlers can tell the program from the user.
class TShellFolderTree {
public:
    explicit TShellFolderTree(TTreeView& tree) : tree_(tree) {}

    TTreeView& Tree() const { return tree_; }
    TFolderFilter Filter;

    // Empties the tree and makes the desktop root with its subfolders, each with a placeholder when it has any.
    TTreeNode& BuildRoot();
    // Lists the folder's items below `node`: one level, each with a placeholder, or deeper.
    void EnumShellSubfolders(TTreeNode& node, IShellFolder& folder, int depth);
    // Replaces a placeholder by the sorted real children; a node that was opened before stays as it is. The tree's
    // expanding event calls it, and it keeps the view where it was.
    void ExpandShellNode(TTreeNode& node);
    // ExpandShellNode and the tree's own expansion.
    void OpenNode(TTreeNode& node);
    void SortTreeChildren(TTreeNode& node);
    void ClearShellTree();

    // Each of these opens the tree as far as it can and selects the deepest node reached (the root when none).
    void ExpandToPidl(const ITEMIDLIST* absolute);
    // For a path, the path's folder; nothing when the folder does not parse.
    void ExpandToPath(const std::wstring& path);
    void ExpandToNamePath(const std::wstring& chain);

    TTreeState SaveTreeState() const;
    void RestoreTreeState(const TTreeState& state);

private:
    TTreeView& tree_;
};
