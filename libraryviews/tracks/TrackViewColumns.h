#pragma once

#include "musicdb/records/TrackColumns.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>

class MusicRepository;

// The columns every track table shows: ids 2 to 25, one row each, indexed by id - 2. Id 1 is the
// status column, kept outside the table; its sort column is track_flags.
struct TrackViewColumn
{
    TrackColumn::Code column; // the tracks column shown; its title and value come from the music database
    int width;                // default and minimum width
    int justification;        // juce::Justification: 1 left, 2 right
    bool visibleByDefault;
};

inline constexpr int statusColumnId = 1;
inline constexpr int firstTrackColumnId = 2;
inline constexpr int lastTrackColumnId = 25;

const std::array<TrackViewColumn, 24>& trackViewColumns();

// The tracks column of a column id (2 to 25); TrackColumn::count for ids below 2.
int trackColumnKind(int columnId);
// The justification of a column id; centred (36) for ids below 2.
int trackColumnJustification(int columnId);
// The translated header title of a column id: "track_" followed by the column's name.
juce::String trackColumnTitle(int columnId);

// The header flags of a column id (2 to 25): 31 when sortable, else 15; sorted backwards (64) or
// forwards (32) when it shows sortColumn; not visible unless by default; the title never on the menu.
int trackColumnHeaderFlags(int columnId, bool sortable, int sortColumn, bool sortDescending);

// Appends the 24 columns in table order, leaving out the location column outside the computer library.
// Sortable columns get flags 31, the others 15; the column showing sortColumn is marked sorted.
void addTrackColumns(const MusicRepository* repository, juce::TableHeaderComponent& header, bool sortable,
                     int sortColumn, bool sortDescending);
