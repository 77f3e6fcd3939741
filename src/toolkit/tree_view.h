#pragma once

#include "toolkit/control.h"

#include <commctrl.h>

#include <functional>
#include <memory>
#include <unordered_map>

class TTreeView;

// What the program keeps with a node; the tree owns it and frees it with the node.
struct TTreeNodeData {
    virtual ~TTreeNodeData() = default;
};

class TTreeNode {
public:
    TTreeNode(TTreeView& tree, HTREEITEM item) : tree_(tree), item_(item) {}
    TTreeNode(const TTreeNode&) = delete;
    TTreeNode& operator=(const TTreeNode&) = delete;

    TTreeView& Tree() const { return tree_; }
    HTREEITEM Handle() const { return item_; }
    TTreeNode* Parent() const;
    TTreeNode* FirstChild() const;
    TTreeNode* LastChild() const;
    TTreeNode* NextSibling() const;
    TTreeNode* PrevSibling() const;
    int Count() const;
    int Level() const;

    const std::wstring& Text() const { return text_; }
    void SetText(const std::wstring& text);
    TTreeNodeData* Data() const { return data_.get(); }
    void SetData(std::unique_ptr<TTreeNodeData> data) { data_ = std::move(data); }
    int ImageIndex() const { return image_; }
    void SetImageIndex(int index);
    void SetSelectedIndex(int index);
    // Shows the expand button before any child exists, so that the children can be made when it is pressed.
    bool HasChildren() const;
    void SetHasChildren(bool hasChildren);

    bool Expanded() const;
    // Ask OnExpanding and OnCollapsing first, as a click does.
    void Expand(bool recursive = false);
    void Collapse(bool recursive = false);
    bool Selected() const;
    void MakeVisible();
    RECT DisplayRect(bool textOnly) const;
    // Frees the node, its children and their data.
    void Delete();
    void DeleteChildren();

private:
    friend class TTreeView;
    TTreeView& tree_;
    HTREEITEM item_;
    std::wstring text_;
    std::unique_ptr<TTreeNodeData> data_;
    int image_ = 0;
    int selectedImage_ = 0;
};

enum class TNodePlace : unsigned char { Last, First, Sorted };

using TTreeNodeEvent = std::function<void(TTreeView& sender, TTreeNode* node)>;
using TTreeNodeVetoEvent = std::function<void(TTreeView& sender, TTreeNode* node, bool& allow)>;

// The native tree. Nodes are objects that the tree owns; each item's parameter points at its node.
class TTreeView : public TWinControl {
public:
    explicit TTreeView(TWinControl& parent);
    ~TTreeView() override;

    TTreeNode& Add(TTreeNode* parent, const std::wstring& text, TNodePlace place = TNodePlace::Last);
    TTreeNode& InsertAfter(TTreeNode* parent, TTreeNode* after, const std::wstring& text);
    TTreeNode* FirstNode() const;
    TTreeNode* NodeOf(HTREEITEM item) const;
    int Count() const { return static_cast<int>(nodes_.size()); }
    void Clear();
    TTreeNode* Selected() const;
    void SetSelected(TTreeNode* node);
    TTreeNode* TopItem() const;
    void SetTopItem(TTreeNode* node);
    TTreeNode* NodeAt(int x, int y) const;
    void SortChildren(TTreeNode* parent, std::function<int(const TTreeNode&, const TTreeNode&)> compare);
    // Holds drawing while many nodes change.
    void BeginUpdate();
    void EndUpdate();
    // The list is not owned: the shell's lists are shared.
    void SetImages(HIMAGELIST images);

    void SetShowButtons(bool show) { SetStyle(TVS_HASBUTTONS, show); }
    void SetShowLines(bool show) { SetStyle(TVS_HASLINES, show); }
    void SetHotTrack(bool hotTrack) { SetStyle(TVS_TRACKSELECT, hotTrack); }
    void SetHideSelection(bool hide) { SetStyle(TVS_SHOWSELALWAYS, !hide); }

    // OnChange comes this many milliseconds after the last change of the selection; 0 reports each change at once.
    int ChangeDelay = 0;
    TTreeNodeVetoEvent OnChanging;
    TTreeNodeEvent OnChange;
    TTreeNodeVetoEvent OnExpanding;
    TTreeNodeEvent OnExpanded;
    TTreeNodeVetoEvent OnCollapsing;
    TTreeNodeEvent OnCollapsed;
    // Before a node and its data go.
    TTreeNodeEvent OnDeletion;

    bool Notify(NMHDR& header, LRESULT& result) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    friend class TTreeNode;
    TTreeNode& InsertItem(TTreeNode* parent, HTREEITEM after, const std::wstring& text);
    bool CanExpand(TTreeNode* node, bool expand);
    void ExpandNode(TTreeNode& node, bool expand, bool recursive);
    void ReportChange();

    std::unordered_map<HTREEITEM, std::unique_ptr<TTreeNode>> nodes_;
    int updateCount_ = 0;
    // Set while the tree expands on the program's request, whose events are fired here.
    bool expandingByCode_ = false;
};
