#pragma once

#include "musicdb/records/MixMd.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>

// The columns of the mix tables: ids 2 to 12, indexed by id - 2. Id 1 is the untitled base column
// of every table. Mixes columns are numbered as mixColumnName numbers them (0 name ... 15
// preview_markers).
namespace MixColumn
{
enum Code : int
{
    name, date_created, times_played, structured_ct, mix_image, genre, year, rating, producer, remixer,
    play_time_secs, last_played, date_modified, comments, creator_id, preview_markers
};
}

struct MixViewColumn
{
    MixColumn::Code column;
    int width;         // default and minimum width
    int justification; // juce::Justification: 1 left, 2 right
    bool visibleByDefault;
};

inline constexpr int firstMixColumnId = 2;
inline constexpr int lastMixColumnId = 12;

const std::array<MixViewColumn, 11>& mixViewColumns();

// The mixes column of a column id (2 to 12); -1 for any other id.
int mixColumnKind(int columnId);

// Appends the eleven columns with their translated titles; the name column is left off the columns menu.
void addMixColumns(juce::TableHeaderComponent& header);

// What one mix cell shows: the text and its justification (the colour is the row's).
struct MixCellText
{
    juce::String text;
    int justification = juce::Justification::centredLeft;
};

MixCellText describeMixCell(const tl::MixMd& record, int columnId);
