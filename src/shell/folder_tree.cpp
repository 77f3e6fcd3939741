#include <windows.h>

#include "shell/folder_tree.h"

#include "core/paths.h"
#include "core/text_codes.h"
#include "core/win/file_system.h"

#include <shellapi.h>

#include <cstring>

namespace {

// Folders only, as a navigation pane lists them, with the contents of libraries and the like flattened in.
constexpr SHCONTF SubfolderFlags =
    SHCONTF_CHECKING_FOR_CHILDREN | SHCONTF_FOLDERS | SHCONTF_NAVIGATION_ENUM | SHCONTF_FLATLIST;
constexpr UINT DescribeFlags = SHGFI_PIDL | SHGFI_SYSICONINDEX | SHGFI_DISPLAYNAME | SHGFI_ATTRIBUTES;
constexpr wchar_t PlaceholderText[] = L"Dummy";

// Lifts the tree's single-expand style for a scope. With it, setting the top visible node closes every branch above
// the selected node, so that a walk or an expansion would close again what it has just opened.
class TSingleExpandOff {
public:
    explicit TSingleExpandOff(TTreeView& tree)
        : window_(tree.Handle()), style_(window_ != nullptr ? GetWindowLongPtrW(window_, GWL_STYLE) : 0) {
        if ((style_ & TVS_SINGLEEXPAND) != 0) {
            SetWindowLongPtrW(window_, GWL_STYLE, style_ & ~static_cast<LONG_PTR>(TVS_SINGLEEXPAND));
        }
    }
    ~TSingleExpandOff() {
        if ((style_ & TVS_SINGLEEXPAND) != 0) {
            SetWindowLongPtrW(window_, GWL_STYLE, GetWindowLongPtrW(window_, GWL_STYLE) | TVS_SINGLEEXPAND);
        }
    }
    TSingleExpandOff(const TSingleExpandOff&) = delete;
    TSingleExpandOff& operator=(const TSingleExpandOff&) = delete;

private:
    HWND window_;
    LONG_PTR style_;
};

// Begins an update of the tree and marks a walk of the program's; both end with the scope.
class TTreeWalk {
public:
    explicit TTreeWalk(TTreeView& tree) : tree_(tree), singleExpandOff_(tree) {
        tree_.BeginUpdate();
        tree_.Tag = 1;
    }
    ~TTreeWalk() {
        tree_.Tag = 0;
        tree_.EndUpdate();
    }
    TTreeWalk(const TTreeWalk&) = delete;
    TTreeWalk& operator=(const TTreeWalk&) = delete;

private:
    TTreeView& tree_;
    TSingleExpandOff singleExpandOff_;
};

// The first `count` entries of a list, as a list of their own.
TItemIdList LeadingItems(const ITEMIDLIST* list, int count) {
    const SHITEMID* end = &list->mkid;
    for (int i = 0; i < count && end->cb != 0; ++i) {
        end = NextItemId(end);
    }
    const std::size_t size =
        static_cast<std::size_t>(reinterpret_cast<const BYTE*>(end) - reinterpret_cast<const BYTE*>(list));
    TItemIdList leading = AllocItemIdList(size + sizeof(USHORT));
    if (leading) {
        std::memcpy(leading.Get(), list, size);
    }
    return leading;
}

void SelectAndShow(TTreeView& tree, TTreeNode* node) {
    if (node != nullptr) {
        tree.SetSelected(node);
        node->MakeVisible();
    }
}

} // namespace

bool IsZipItem(bool haveFindData, DWORD fileAttributes, SFGAOF shellAttributes) {
    const bool plainArchive = haveFindData && (fileAttributes & FILE_ATTRIBUTE_ARCHIVE) != 0 &&
                              (fileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
    return plainArchive || (shellAttributes & SFGAO_STREAM) != 0;
}

bool IsHiddenEmptyItem(SFGAOF attributes, TEmptyDrives mode, bool parentIsDesktop) {
    return attributes == 0 && (mode == TEmptyDrives::Hide || (mode == TEmptyDrives::HideOnDesktop && parentIsDesktop));
}

bool DescribeShellItem(const ITEMIDLIST* absolute, SHFILEINFOW& info) {
    info = {};
    return SHGetFileInfoW(reinterpret_cast<LPCWSTR>(absolute), FILE_ATTRIBUTE_DIRECTORY, &info, sizeof info,
                          DescribeFlags) != 0;
}

std::vector<TShellChild> EnumShellFolder(IShellFolder& folder, const ITEMIDLIST* folderList, IEnumIDList& items,
                                         const TFolderFilter& filter, TItemDescriber describe) {
    std::vector<TShellChild> children;
    const bool parentIsDesktop = ItemIdCount(folderList) == 0;
    for (;;) {
        TItemIdList next;
        if (items.Next(1, next.Receive(), nullptr) != S_OK) {
            break;
        }
        WIN32_FIND_DATAW findData{};
        const bool haveFindData =
            filter.SkipZip &&
            SUCCEEDED(SHGetDataFromIDListW(&folder, next.Get(), SHGDFIL_FINDDATA, &findData, sizeof findData));
        if (haveFindData && IsZipItem(true, findData.dwFileAttributes, 0)) {
            continue;
        }
        TItemIdList absolute = ConcatItemIdLists(folderList, next.Get());
        SHFILEINFOW info{};
        if (!absolute || !describe(absolute.Get(), info)) {
            continue;
        }
        if (IsHiddenEmptyItem(info.dwAttributes, filter.EmptyDrives, parentIsDesktop) ||
            (filter.SkipZip && IsZipItem(false, 0, info.dwAttributes))) {
            continue;
        }
        auto record = std::make_unique<TShellTree>();
        record->ParentFolder = TComPtr<IShellFolder>::Share(&folder);
        record->RelPidl = CopyItemIdList(next.Get());
        record->AbsPidl = std::move(absolute);
        record->WideCaption = PidlToInFolderName(folder, next.Get());
        record->AnsiCaption = WideToAnsi(record->WideCaption);
        const bool hasSubfolders = HasShellAttributes(folder, next.Get(), SFGAO_HASSUBFOLDER);
        children.push_back({std::move(record), info.iIcon, hasSubfolders});
    }
    return children;
}

std::vector<TShellChild> ListShellSubfolders(IShellFolder& folder, const ITEMIDLIST* folderList,
                                             const TFolderFilter& filter) {
    TComPtr<IEnumIDList> items;
    // S_FALSE with no enumerator is a folder that has nothing to show, such as a drive without a medium.
    if (folder.EnumObjects(ShellOwnerWindow(), SubfolderFlags, items.Receive()) != S_OK || !items) {
        return {};
    }
    return EnumShellFolder(folder, folderList, *items.Get(), filter);
}

TComPtr<IShellFolder> BindNodeFolder(const TShellTree& record) {
    TComPtr<IShellFolder> folder;
    // The desktop's own list is empty, and binding to it is not asked of the desktop.
    if (ItemIdCount(record.RelPidl.Get()) == 0 && ItemIdCount(record.AbsPidl.Get()) == 0) {
        return TComPtr<IShellFolder>::Share(&DesktopFolder());
    }
    if (!record.ParentFolder || FAILED(record.ParentFolder->BindToObject(record.RelPidl.Get(), nullptr,
                                                                         IID_IShellFolder, folder.ReceiveVoid()))) {
        folder.Reset();
    }
    return folder;
}

TvclPath GetVclPath(const ITEMIDLIST* absolute, int level) {
    TvclPath path;
    path.ParsingName = PidlToParsingName(absolute);
    path.DisplayPath = level < 2 || path.ParsingName.starts_with(L':') ? PidlToEditingName(absolute) : path.ParsingName;
    return path;
}

std::vector<std::wstring> SplitCaptionChain(const std::wstring& chain) {
    std::vector<std::wstring> captions;
    std::size_t start = 0;
    for (std::size_t slash = chain.find(L'/'); slash != std::wstring::npos; slash = chain.find(L'/', start)) {
        captions.push_back(chain.substr(start, slash - start));
        start = slash + 1;
    }
    // Text without its closing "/" is no caption: the walk along the chain ends before it.
    return captions;
}

TTreeNode* ListRowToTreeNode(int row, TTreeNode* selected, TRowTarget target, bool parentRow, int firstFileRow) {
    if (selected == nullptr) {
        return nullptr;
    }
    TTreeNode* parent = selected->Parent();
    TTreeNode* firstChild = selected->FirstChild();
    if (row < 0) {
        return target == TRowTarget::Open ? firstChild : selected;
    }
    if (row == 0 && parentRow) {
        if (parent == nullptr) {
            return firstChild;
        }
        return target == TRowTarget::Open ? parent : selected;
    }
    if (target == TRowTarget::Shown && row >= firstFileRow) {
        return selected;
    }
    int counter = parentRow && parent != nullptr ? 1 : 0;
    TTreeNode* node = firstChild;
    while (node != nullptr && row > counter) {
        node = node->NextSibling();
        ++counter;
    }
    return node;
}

TShellTree* NodeRecord(const TTreeNode* node) {
    return node != nullptr ? dynamic_cast<TShellTree*>(node->Data()) : nullptr;
}

const ITEMIDLIST* GetNodePidl(const TTreeNode* node) {
    const TShellTree* record = NodeRecord(node);
    return record != nullptr ? record->AbsPidl.Get() : nullptr;
}

bool IsParsableNode(const TTreeNode* node) {
    const ITEMIDLIST* absolute = GetNodePidl(node);
    return absolute != nullptr && static_cast<bool>(PidlFromPath(PidlToParsingName(absolute)));
}

TTreeNode* NextInTreeOrder(const TTreeNode* node) {
    if (node == nullptr) {
        return nullptr;
    }
    if (TTreeNode* child = node->FirstChild()) {
        return child;
    }
    for (const TTreeNode* up = node; up != nullptr; up = up->Parent()) {
        if (TTreeNode* sibling = up->NextSibling()) {
            return sibling;
        }
    }
    return nullptr;
}

TTreeNode* FindChildByPidl(const TTreeNode* node, const ITEMIDLIST* absolute) {
    if (node == nullptr || absolute == nullptr) {
        return nullptr;
    }
    for (TTreeNode* child = node->FirstChild(); child != nullptr; child = child->NextSibling()) {
        if (SameItem(GetNodePidl(child), absolute)) {
            return child;
        }
    }
    return nullptr;
}

TTreeNode* FindTreeNodeByPidl(const TTreeView& tree, const ITEMIDLIST* absolute) {
    TTreeNode* found = nullptr;
    if (absolute != nullptr) {
        for (TTreeNode* node = tree.FirstNode(); node != nullptr; node = NextInTreeOrder(node)) {
            if (SameItem(GetNodePidl(node), absolute)) {
                found = node;
            }
        }
    }
    return found;
}

std::wstring CaptionChainOf(const TTreeNode* node) {
    std::wstring chain;
    for (; node != nullptr; node = node->Parent()) {
        const TShellTree* record = NodeRecord(node);
        chain.insert(0, (record != nullptr ? record->WideCaption : std::wstring()) + L"/");
    }
    return chain;
}

TTreeNode& TShellFolderTree::BuildRoot() {
    ClearShellTree();
    TItemIdList desktopList;
    CheckOleResult(SHGetSpecialFolderLocation(ShellOwnerWindow(), CSIDL_DESKTOP, desktopList.Receive()));
    SHFILEINFOW info{};
    SHGetFileInfoW(reinterpret_cast<LPCWSTR>(desktopList.Get()), 0, &info, sizeof info,
                   SHGFI_PIDL | SHGFI_DISPLAYNAME | SHGFI_SYSICONINDEX);

    auto record = std::make_unique<TShellTree>();
    IShellFolder& desktop = DesktopFolder();
    record->ParentFolder = TComPtr<IShellFolder>::Share(&desktop);
    record->RelPidl = CopyItemIdList(desktopList.Get());
    record->AbsPidl = CopyItemIdList(desktopList.Get());
    record->WideCaption = info.szDisplayName;
    record->AnsiCaption = WideToAnsi(record->WideCaption);
    TTreeNode& root = tree_.Add(nullptr, record->WideCaption);
    root.SetData(std::move(record));
    root.SetImageIndex(info.iIcon);
    root.SetSelectedIndex(info.iIcon);

    EnumShellSubfolders(root, desktop, 1);
    SortTreeChildren(root);
    return root;
}

void TShellFolderTree::EnumShellSubfolders(TTreeNode& node, IShellFolder& folder, int depth) {
    if (depth <= 0) {
        return;
    }
    for (TShellChild& child : ListShellSubfolders(folder, GetNodePidl(&node), Filter)) {
        const std::wstring caption = child.Record->WideCaption;
        TShellTree& record = *child.Record;
        TTreeNode& made = tree_.Add(&node, caption);
        made.SetData(std::move(child.Record));
        made.SetImageIndex(child.IconIndex);
        made.SetSelectedIndex(child.IconIndex);
        if (depth > 1) {
            if (const TComPtr<IShellFolder> subfolder = BindNodeFolder(record)) {
                EnumShellSubfolders(made, *subfolder.Get(), depth - 1);
            }
        } else if (child.HasSubfolders) {
            tree_.Add(&made, PlaceholderText);
        }
    }
}

void TShellFolderTree::ExpandShellNode(TTreeNode& node) {
    const TSingleExpandOff singleExpandOff(tree_);
    TTreeNode* top = tree_.TopItem();
    TTreeNode* first = node.FirstChild();
    const TShellTree* record = NodeRecord(&node);
    if (first != nullptr && NodeRecord(first) == nullptr && record != nullptr) {
        node.DeleteChildren();
        if (const TComPtr<IShellFolder> folder = BindNodeFolder(*record)) {
            EnumShellSubfolders(node, *folder.Get(), 1);
            SortTreeChildren(node);
        }
    }
    tree_.SetTopItem(top);
}

void TShellFolderTree::OpenNode(TTreeNode& node) {
    ExpandShellNode(node);
    node.Expand();
}

int CompareTreeNodes(const TTreeNode& first, const TTreeNode& second) {
    const ITEMIDLIST* a = GetNodePidl(&first);
    const ITEMIDLIST* b = GetNodePidl(&second);
    return a != nullptr && b != nullptr ? CompareItems(a, b) : 0;
}

void TShellFolderTree::SortTreeChildren(TTreeNode& node) {
    tree_.SortChildren(&node, CompareTreeNodes);
}

void TShellFolderTree::ClearShellTree() {
    tree_.Clear();
}

void TShellFolderTree::ExpandToPidl(const ITEMIDLIST* absolute) {
    TTreeNode* deepest = tree_.FirstNode();
    {
        const TTreeWalk walk(tree_);
        TTreeNode* current = deepest;
        const int count = ItemIdCount(absolute);
        for (int depth = 1; depth <= count && current != nullptr; ++depth) {
            current = FindChildByPidl(current, LeadingItems(absolute, depth).Get());
            if (current != nullptr) {
                OpenNode(*current);
                deepest = current;
            }
        }
        SelectAndShow(tree_, deepest);
    }
}

void TShellFolderTree::ExpandToPath(const std::wstring& path) {
    if (const TItemIdList folder = PidlFromPath(ExtractFilePathW(path))) {
        ExpandToPidl(folder.Get());
    }
}

void TShellFolderTree::ExpandToNamePath(const std::wstring& chain) {
    TTreeNode* current = tree_.FirstNode();
    if (current == nullptr) {
        return;
    }
    TTreeNode* last = current;
    {
        const TTreeWalk walk(tree_);
        const std::vector<std::wstring> captions = SplitCaptionChain(chain);
        // The first caption stands for the root, which is not compared.
        for (std::size_t next = 1; current != nullptr; ++next) {
            OpenNode(*current);
            last = current;
            const std::wstring caption = next < captions.size() ? captions[next] : std::wstring();
            TTreeNode* match = nullptr;
            for (TTreeNode* child = current->FirstChild(); child != nullptr && match == nullptr;
                 child = child->NextSibling()) {
                const TShellTree* record = NodeRecord(child);
                if (record != nullptr && record->WideCaption == caption) {
                    match = child;
                }
            }
            current = match;
        }
        SelectAndShow(tree_, last);
    }
}

TTreeState TShellFolderTree::SaveTreeState() const {
    TTreeState state;
    state.Selected = CopyItemIdList(GetNodePidl(tree_.Selected()));
    state.Top = CopyItemIdList(GetNodePidl(tree_.TopItem()));
    for (TTreeNode* node = NextInTreeOrder(tree_.FirstNode()); node != nullptr; node = NextInTreeOrder(node)) {
        if (node->Expanded()) {
            state.Expanded.push_back(CopyItemIdList(GetNodePidl(node)));
        }
    }
    return state;
}

void TShellFolderTree::RestoreTreeState(const TTreeState& state) {
    TTreeNode* root = tree_.FirstNode();
    if (root == nullptr) {
        return;
    }
    const TSingleExpandOff singleExpandOff(tree_);
    OpenNode(*root);
    // Parents come before their children, so each opening makes the nodes that the next entries look for.
    for (const TItemIdList& expanded : state.Expanded) {
        if (TTreeNode* node = FindTreeNodeByPidl(tree_, expanded.Get())) {
            OpenNode(*node);
        }
    }
    TTreeNode* selected = FindTreeNodeByPidl(tree_, state.Selected.Get());
    selected = selected != nullptr ? selected : root;
    const bool wasExpanded = selected->Expanded();
    tree_.SetSelected(selected);
    if (wasExpanded) {
        selected->Expand();
    } else {
        selected->Collapse();
    }
    TTreeNode* top = FindTreeNodeByPidl(tree_, state.Top.Get());
    tree_.SetTopItem(top != nullptr ? top : root);
}
