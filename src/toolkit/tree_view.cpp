#include "toolkit/tree_view.h"

namespace {

constexpr UINT_PTR ChangeTimer = 0x7C31;

TVITEMW ItemOf(HTREEITEM item, UINT mask) {
    TVITEMW data{};
    data.mask = mask | TVIF_HANDLE;
    data.hItem = item;
    return data;
}

using TNodeOrder = std::function<int(const TTreeNode&, const TTreeNode&)>;

int CALLBACK CompareNodes(LPARAM a, LPARAM b, LPARAM data) {
    const auto& order = *reinterpret_cast<const TNodeOrder*>(data);
    return order(*reinterpret_cast<const TTreeNode*>(a), *reinterpret_cast<const TTreeNode*>(b));
}

} // namespace

// TTreeNode

TTreeNode* TTreeNode::Parent() const {
    return tree_.NodeOf(TreeView_GetParent(tree_.Handle(), item_));
}

TTreeNode* TTreeNode::FirstChild() const {
    return tree_.NodeOf(TreeView_GetChild(tree_.Handle(), item_));
}

TTreeNode* TTreeNode::LastChild() const {
    TTreeNode* last = FirstChild();
    while (last != nullptr && last->NextSibling() != nullptr) {
        last = last->NextSibling();
    }
    return last;
}

TTreeNode* TTreeNode::NextSibling() const {
    return tree_.NodeOf(TreeView_GetNextSibling(tree_.Handle(), item_));
}

TTreeNode* TTreeNode::PrevSibling() const {
    return tree_.NodeOf(TreeView_GetPrevSibling(tree_.Handle(), item_));
}

int TTreeNode::Count() const {
    int count = 0;
    for (TTreeNode* child = FirstChild(); child != nullptr; child = child->NextSibling()) {
        ++count;
    }
    return count;
}

int TTreeNode::Level() const {
    int level = 0;
    for (TTreeNode* up = Parent(); up != nullptr; up = up->Parent()) {
        ++level;
    }
    return level;
}

void TTreeNode::SetText(const std::wstring& text) {
    text_ = text;
    TVITEMW data = ItemOf(item_, TVIF_TEXT);
    data.pszText = text_.data();
    TreeView_SetItem(tree_.Handle(), &data);
}

void TTreeNode::SetImageIndex(int index) {
    image_ = index;
    TVITEMW data = ItemOf(item_, TVIF_IMAGE);
    data.iImage = index;
    TreeView_SetItem(tree_.Handle(), &data);
}

void TTreeNode::SetSelectedIndex(int index) {
    selectedImage_ = index;
    TVITEMW data = ItemOf(item_, TVIF_SELECTEDIMAGE);
    data.iSelectedImage = index;
    TreeView_SetItem(tree_.Handle(), &data);
}

bool TTreeNode::HasChildren() const {
    TVITEMW data = ItemOf(item_, TVIF_CHILDREN);
    TreeView_GetItem(tree_.Handle(), &data);
    return data.cChildren != 0;
}

void TTreeNode::SetHasChildren(bool hasChildren) {
    TVITEMW data = ItemOf(item_, TVIF_CHILDREN);
    data.cChildren = hasChildren ? 1 : 0;
    TreeView_SetItem(tree_.Handle(), &data);
}

bool TTreeNode::Expanded() const {
    return (TreeView_GetItemState(tree_.Handle(), item_, TVIS_EXPANDED) & TVIS_EXPANDED) != 0;
}

void TTreeNode::Expand(bool recursive) {
    tree_.ExpandNode(*this, true, recursive);
}

void TTreeNode::Collapse(bool recursive) {
    tree_.ExpandNode(*this, false, recursive);
}

bool TTreeNode::Selected() const {
    return TreeView_GetSelection(tree_.Handle()) == item_;
}

void TTreeNode::MakeVisible() {
    TreeView_EnsureVisible(tree_.Handle(), item_);
}

RECT TTreeNode::DisplayRect(bool textOnly) const {
    RECT rect{};
    TreeView_GetItemRect(tree_.Handle(), item_, &rect, textOnly);
    return rect;
}

void TTreeNode::Delete() {
    TreeView_DeleteItem(tree_.Handle(), item_);
}

void TTreeNode::DeleteChildren() {
    while (TTreeNode* child = FirstChild()) {
        child->Delete();
    }
}

// TTreeView

TTreeView::TTreeView(TWinControl& parent)
    : TWinControl(parent, {WC_TREEVIEWW,
                           WS_CHILD | WS_VISIBLE | WS_TABSTOP | TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT |
                               TVS_SHOWSELALWAYS,
                           WS_EX_CLIENTEDGE}) {
    TabStop = true;
    SetBounds(0, 0, 121, 97);
}

TTreeView::~TTreeView() {
    // The nodes go with this object; the items that point at them go with the window, after it stops reporting.
    KillTimer(Handle(), ChangeTimer);
}

TTreeNode* TTreeView::NodeOf(HTREEITEM item) const {
    const auto found = nodes_.find(item);
    return found != nodes_.end() ? found->second.get() : nullptr;
}

TTreeNode& TTreeView::InsertItem(TTreeNode* parent, HTREEITEM after, const std::wstring& text) {
    std::wstring label = text;
    TVINSERTSTRUCTW insert{};
    insert.hParent = parent != nullptr ? parent->Handle() : TVI_ROOT;
    insert.hInsertAfter = after;
    insert.item.mask = TVIF_TEXT | TVIF_PARAM | TVIF_IMAGE | TVIF_SELECTEDIMAGE;
    insert.item.pszText = label.data();
    const HTREEITEM item = TreeView_InsertItem(Handle(), &insert);
    if (item == nullptr) {
        throw std::runtime_error("The tree refused a node");
    }
    auto node = std::make_unique<TTreeNode>(*this, item);
    node->text_ = text;
    TTreeNode& made = *node;
    nodes_[item] = std::move(node);
    TVITEMW data = ItemOf(item, TVIF_PARAM);
    data.lParam = reinterpret_cast<LPARAM>(&made);
    TreeView_SetItem(Handle(), &data);
    return made;
}

TTreeNode& TTreeView::Add(TTreeNode* parent, const std::wstring& text, TNodePlace place) {
    static const HTREEITEM places[] = {TVI_LAST, TVI_FIRST, TVI_SORT};
    return InsertItem(parent, places[static_cast<int>(place)], text);
}

TTreeNode& TTreeView::InsertAfter(TTreeNode* parent, TTreeNode* after, const std::wstring& text) {
    return InsertItem(parent, after != nullptr ? after->Handle() : TVI_FIRST, text);
}

TTreeNode* TTreeView::FirstNode() const {
    return NodeOf(TreeView_GetRoot(Handle()));
}

void TTreeView::Clear() {
    TreeView_DeleteAllItems(Handle());
    nodes_.clear();
}

TTreeNode* TTreeView::Selected() const {
    return NodeOf(TreeView_GetSelection(Handle()));
}

void TTreeView::SetSelected(TTreeNode* node) {
    TreeView_SelectItem(Handle(), node != nullptr ? node->Handle() : nullptr);
}

TTreeNode* TTreeView::TopItem() const {
    return NodeOf(TreeView_GetFirstVisible(Handle()));
}

void TTreeView::SetTopItem(TTreeNode* node) {
    if (node != nullptr) {
        TreeView_SelectSetFirstVisible(Handle(), node->Handle());
    }
}

TTreeNode* TTreeView::NodeAt(int x, int y) const {
    TVHITTESTINFO test{{x, y}, 0, nullptr};
    const HTREEITEM item = TreeView_HitTest(Handle(), &test);
    return (test.flags & TVHT_ONITEM) != 0 ? NodeOf(item) : nullptr;
}

void TTreeView::SortChildren(TTreeNode* parent, std::function<int(const TTreeNode&, const TTreeNode&)> compare) {
    TVSORTCB sort{};
    sort.hParent = parent != nullptr ? parent->Handle() : TVI_ROOT;
    sort.lParam = reinterpret_cast<LPARAM>(&compare);
    sort.lpfnCompare = CompareNodes;
    TreeView_SortChildrenCB(Handle(), &sort, FALSE);
}

void TTreeView::BeginUpdate() {
    if (updateCount_++ == 0) {
        SendMessageW(Handle(), WM_SETREDRAW, FALSE, 0);
    }
}

void TTreeView::EndUpdate() {
    if (updateCount_ > 0 && --updateCount_ == 0) {
        SendMessageW(Handle(), WM_SETREDRAW, TRUE, 0);
        InvalidateRect(Handle(), nullptr, TRUE);
    }
}

void TTreeView::SetImages(HIMAGELIST images) {
    TreeView_SetImageList(Handle(), images, TVSIL_NORMAL);
}

bool TTreeView::CanExpand(TTreeNode* node, bool expand) {
    bool allow = true;
    if (const TTreeNodeVetoEvent& ask = expand ? OnExpanding : OnCollapsing) {
        ask(*this, node, allow);
    }
    return allow;
}

void TTreeView::ExpandNode(TTreeNode& node, bool expand, bool recursive) {
    const HTREEITEM item = node.Handle();
    if (node.Expanded() != expand) {
        if (!CanExpand(&node, expand)) {
            return;
        }
        expandingByCode_ = true;
        TreeView_Expand(Handle(), item, expand ? TVE_EXPAND : TVE_COLLAPSE);
        expandingByCode_ = false;
        if (const TTreeNodeEvent& done = expand ? OnExpanded : OnCollapsed) {
            done(*this, &node);
        }
    }
    if (recursive) {
        // The events may have removed children, so the walk takes each next child by its handle.
        for (HTREEITEM child = TreeView_GetChild(Handle(), item); child != nullptr;
             child = TreeView_GetNextSibling(Handle(), child)) {
            if (TTreeNode* childNode = NodeOf(child)) {
                ExpandNode(*childNode, expand, true);
            }
        }
    }
}

void TTreeView::ReportChange() {
    if (OnChange) {
        OnChange(*this, Selected());
    }
}

bool TTreeView::Notify(NMHDR& header, LRESULT& result) {
    auto& view = reinterpret_cast<NMTREEVIEWW&>(header);
    switch (header.code) {
    case TVN_SELCHANGINGW: {
        bool allow = true;
        if (OnChanging) {
            OnChanging(*this, NodeOf(view.itemNew.hItem), allow);
        }
        result = allow ? FALSE : TRUE;
        return true;
    }
    case TVN_SELCHANGEDW:
        if (ChangeDelay > 0) {
            // Walking the tree with the keys reports only where the walk stops.
            KillTimer(Handle(), ChangeTimer);
            SetTimer(Handle(), ChangeTimer, static_cast<UINT>(ChangeDelay), nullptr);
        } else {
            ReportChange();
        }
        return true;
    case TVN_ITEMEXPANDINGW: {
        const bool expand = (view.action & TVE_EXPAND) != 0;
        result = !expandingByCode_ && !CanExpand(NodeOf(view.itemNew.hItem), expand) ? TRUE : FALSE;
        return true;
    }
    case TVN_ITEMEXPANDEDW:
        if (!expandingByCode_) {
            if (const TTreeNodeEvent& done = (view.action & TVE_EXPAND) != 0 ? OnExpanded : OnCollapsed) {
                done(*this, NodeOf(view.itemNew.hItem));
            }
        }
        return true;
    case TVN_DELETEITEMW: {
        const auto found = nodes_.find(view.itemOld.hItem);
        if (found != nodes_.end()) {
            // The node leaves the map before its owner runs, so that a handler sees a tree without it.
            std::unique_ptr<TTreeNode> going = std::move(found->second);
            nodes_.erase(found);
            if (OnDeletion) {
                OnDeletion(*this, going.get());
            }
        }
        return true;
    }
    default:
        return false;
    }
}

LRESULT TTreeView::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_TIMER && wParam == ChangeTimer) {
        KillTimer(Handle(), ChangeTimer);
        ReportChange();
        return 0;
    }
    return TWinControl::WindowProc(message, wParam, lParam);
}
