#pragma once

#include <windows.h>

#include "ui/file_list_model.h"

#include <cstdint>
#include <string>

struct TMainParts;

// Whether the text occurs in the candidate: exactly with match case, otherwise both upper-cased as the system's code
// page does it. An empty text occurs nowhere.
bool MatchText(const std::string& text, const std::string& candidate, bool matchCase);

// A filter's test of one row: folder rows and the parent row always pass; a file row passes by any of its information
// lines (scope 0) or by its caption (scope 1).
bool FilterMatch(const TVirtualItem& row, const TFilter& filter);

// The list filter: the rows whose information lines or captions hold the typed text. The text, scope and case switch
// stay across folders; the filter is applied to every newly listed folder and to every change of the captions.
class TListFilter {
public:
    // Wires the "Filter" box.
    explicit TListFilter(TMainParts& parts);

    // Filters the current rows by the box (an empty text shows them all), keeping the selection. Tree and list take
    // no input during the pass; nothing that a row's file does leaves them disabled or reaches the caller.
    void StartListFilter();
    // Filters the rows again after other commands deleted, added or recaptioned rows; nothing when no filter is set.
    void Reapply();
    // The text's change and the clicks of "All tags" and "Match case" start the filter.
    void EditFilterChange();
    void CheckBoxAllTagsClick();
    // "Clear": an empty text, which shows every row through the text's change.
    void ButtonClearClick();

    // The request as the box stands now.
    TFilter CurrentFilter() const;

private:
    bool FilterPrepare(TVirtualItem& row, std::uint8_t scope);
    void FilterProgress(int index, bool first);
    void RunPass();

    TMainParts& parts_;
    bool running_ = false;
    // A change of the box during a pass runs one more pass when it ends.
    bool pending_ = false;
};
