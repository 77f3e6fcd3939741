#pragma once

#include <windows.h>

#include "shell/folder_tree.h"
#include "shell/item_id_lists.h"
#include "ui/file_list_model.h"

#include <string>
#include <vector>

// The back and forward history of visited folders. A slot keeps the state in which the user left its folder: the
// tree's selected, top and expanded nodes and the list's focused and selected rows, all as copies of absolute lists.
// The slot of the folder on show stays blank until the user leaves it.
class TBrowseHistory {
public:
    // Writes the state of the folder being left. After Back or Forward that is the slot the move came from; else it
    // is a new navigation, which drops every slot ahead.
    void Store(const std::string& caption, const TTreeState& tree, const TVirtualList& list,
               const TListSelection& selection);

    // Each moves one slot when it can, and leaves the history as it was when it cannot.
    bool Back();
    bool Forward();
    // Undoes a move whose navigation did not happen, so that the next Store counts as a new navigation again.
    void CancelMove();

    bool IsBlank() const;
    // The current slot's rows as they stand in the list now, by their lists; rows that are gone are left out.
    TListSelection SelectedItems(const TVirtualList& list) const;
    // Copies of the current slot's tree state; empty when there are no slots.
    TTreeState TreeState() const;
    std::string Caption() const;

    int Index() const { return index_; }
    int SlotCount() const { return static_cast<int>(slots_.size()); }

private:
    enum class TMove : unsigned char { None, Back, Forward };

    struct TSlot {
        std::string Caption;
        // Entry 0 is the focused row, then the selected rows; an entry may be empty.
        std::vector<TItemIdList> Selection;
        TTreeState Tree;
        bool Blank = true;
    };

    void Write(int index, TSlot content);
    void Truncate(int index);

    int index_ = 0;
    std::vector<TSlot> slots_;
    TMove lastMove_ = TMove::None;
};
