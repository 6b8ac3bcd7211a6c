#pragma once

#include <utility>
#include <vector>

// How the play list moves its selected rows to a drop row: the moves to make one after another
// (each takes the row at first and puts it at index second of the list, as the channel layout's
// moveTrack does) and the rows selected afterwards.
struct PlayListReorder
{
    std::vector<std::pair<int, int>> moves;
    std::vector<int> selection;
};

// selected: the selected rows in ascending order; dropRow: the row the drop inserts before
// (rowCount: after the last). The selection keeps its order; moving down it closes up against the
// rows after the drop row, moving up each row keeps its distance to the first. No moves when the
// first selected row would stay where it is or the drop row lies outside 0 .. rowCount.
PlayListReorder planPlayListReorder(const std::vector<int>& selected, int dropRow, int rowCount);
