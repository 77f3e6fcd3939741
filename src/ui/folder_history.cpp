/*
 * Keeps one snapshot per visited folder in a row of slots, with an index for the folder on show,
 * and turns live tree and list state into snapshots and back. Back and Forward move the index and
 * note the direction in lastMove_; the Store that follows reads it to find the slot of the folder
 * being left, then clears it. Rows are saved as copies of their shell lists, not as row
 * identities, and are matched against the rows listed when the folder is shown again.
 */
#include "ui/folder_history.h"

namespace {

TTreeState CopyTreeState(const TTreeState& state) {
    TTreeState copy;
    copy.Selected = CopyItemIdList(state.Selected.Get());
    copy.Top = CopyItemIdList(state.Top.Get());
    copy.Expanded.reserve(state.Expanded.size());
    for (const TItemIdList& node : state.Expanded) {
        copy.Expanded.push_back(CopyItemIdList(node.Get()));
    }
    return copy;
}

TItemIdList CopyRowPidl(const TVirtualList& list, TRowId id) {
    const TVirtualItem* row = list.FindRow(id);
    return row != nullptr ? CopyItemIdList(row->Pidl.Get()) : TItemIdList();
}

// The last row of the current list for the same item, as the shell compares them.
TRowId FindByPidl(const TVirtualList& list, const ITEMIDLIST* pidl) {
    // The parent row has no list, so it is saved as an empty entry and comes back as NoRow.
    if (pidl == nullptr) {
        return NoRow;
    }
    for (int index = list.Count() - 1; index >= 0; --index) {
        const TVirtualItem& row = list.Item(index);
        if (row.Pidl && CompareItems(row.Pidl.Get(), pidl) == 0) {
            return row.Id;
        }
    }
    return NoRow;
}

} // namespace

void TBrowseHistory::Store(const std::string& caption, const TTreeState& tree, const TVirtualList& list,
                           const TListSelection& selection) {
    TSlot content;
    content.Caption = caption;
    content.Tree = CopyTreeState(tree);
    // Pushed even when the focused row is gone: SelectedItems takes entry 0 as the focus, whatever
    // it holds.
    content.Selection.push_back(CopyRowPidl(list, selection.Focused));
    for (const TRowId id : selection.Selected) {
        content.Selection.push_back(CopyRowPidl(list, id));
    }
    content.Blank = false;

    switch (lastMove_) {
    case TMove::Back:
        // The index has already moved, so the folder being left is one slot ahead of it; after
        // Forward it is one behind.
        Write(index_ + 1, std::move(content));
        break;
    case TMove::Forward:
        Write(index_ - 1, std::move(content));
        break;
    case TMove::None:
        // With index_ 1 and four slots, Truncate(2) keeps three and blanks slot 2, slot 1 takes
        // the state being left, and index_ becomes 2, the blank slot of the new folder.
        Truncate(index_ + 1);
        Write(index_, std::move(content));
        ++index_;
        break;
    }
    lastMove_ = TMove::None;
}

void TBrowseHistory::Write(int index, TSlot content) {
    if (index >= SlotCount()) {
        slots_.resize(index + 1);
    }
    slots_[index] = std::move(content);
}

void TBrowseHistory::Truncate(int index) {
    slots_.resize(index + 1);
    slots_[index] = TSlot{};
    index_ = std::min(index_, index);
}

bool TBrowseHistory::Back() {
    if (index_ < 1) {
        return false;
    }
    --index_;
    // Only the latest move is remembered, so a Store or a CancelMove belongs between two moves.
    lastMove_ = TMove::Back;
    return true;
}

bool TBrowseHistory::Forward() {
    if (index_ >= SlotCount() - 1) {
        return false;
    }
    ++index_;
    lastMove_ = TMove::Forward;
    return true;
}

void TBrowseHistory::CancelMove() {
    if (lastMove_ == TMove::Back) {
        ++index_;
    } else if (lastMove_ == TMove::Forward) {
        --index_;
    }
    lastMove_ = TMove::None;
}

bool TBrowseHistory::IsBlank() const {
    return index_ >= SlotCount() || slots_[index_].Blank;
}

TListSelection TBrowseHistory::SelectedItems(const TVirtualList& list) const {
    TListSelection selection;
    if (index_ >= SlotCount() || slots_[index_].Selection.empty()) {
        return selection;
    }
    const std::vector<TItemIdList>& saved = slots_[index_].Selection;
    selection.Focused = FindByPidl(list, saved.front().Get());
    for (auto entry = saved.begin() + 1; entry != saved.end(); ++entry) {
        if (const TRowId id = FindByPidl(list, entry->Get()); id != NoRow) {
            selection.Selected.push_back(id);
        }
    }
    return selection;
}

TTreeState TBrowseHistory::TreeState() const {
    return index_ < SlotCount() ? CopyTreeState(slots_[index_].Tree) : TTreeState{};
}

std::string TBrowseHistory::Caption() const {
    return index_ < SlotCount() ? slots_[index_].Caption : std::string();
}
