/*
 * Turns a selection and a drop row into single moves, ordered so that no move shifts a row still
 * waiting.
 */
#include "libraryviews/mixlist/PlayListReorder.h"

#include <algorithm>

PlayListReorder planPlayListReorder(const std::vector<int>& selected, int dropRow, int rowCount)
{
    PlayListReorder plan;
    if (selected.empty() || dropRow < 0 || dropRow > rowCount)
        return plan;
    const int first = selected.front();
    const int target = std::max(first < dropRow ? dropRow - 1 : dropRow, 0);
    const int delta = target - first;
    if (delta > 0)
    {
        // Works from the last row up, with limit keeping targets apart: rows 1 and 2 dropped at 5
        // of 5 give 2 to 4, then 1 to 3.
        int limit = rowCount;
        for (auto row = selected.rbegin(); row != selected.rend(); ++row)
        {
            const int to = *row + delta < limit ? *row + delta : limit - 1;
            limit = to;
            plan.moves.emplace_back(*row, to);
            plan.selection.push_back(to);
        }
    }
    else if (delta < 0)
        for (const int row : selected)
        {
            plan.moves.emplace_back(row, row + delta);
            plan.selection.push_back(row + delta);
        }
    std::sort(plan.selection.begin(), plan.selection.end());
    return plan;
}
