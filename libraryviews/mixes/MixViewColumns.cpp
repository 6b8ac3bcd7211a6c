/*
 * Defines the mix table's columns and turns a record's fields into cell texts. A column id is
 * nothing but a position in the array plus 2: addMixColumns hands out the ids in array order, and
 * columnOf goes back from id to entry. Moving an entry therefore changes what an id means for
 * sorting and for painting alike.
 */
#include "libraryviews/mixes/MixViewColumns.h"

#include "foundation/text/TimeText.h"
#include "musicdb/records/TrackColumns.h"

namespace
{
constexpr int left = juce::Justification::left;
constexpr int right = juce::Justification::right;

// The number of entries must match the id range: 11 entries from id 2 end at id 12.
const std::array<MixViewColumn, 11> columns{{
    {MixColumn::name, 150, left, true},
    {MixColumn::play_time_secs, 90, right, true},
    {MixColumn::genre, 125, left, false},
    {MixColumn::year, 44, right, false},
    {MixColumn::rating, 44, right, false},
    {MixColumn::producer, 125, left, false},
    {MixColumn::remixer, 125, left, false},
    {MixColumn::times_played, 100, right, false},
    {MixColumn::date_created, 125, left, true},
    {MixColumn::date_modified, 125, left, true},
    {MixColumn::comments, 90, left, false},
}};

// Null for ids outside the range, so the base column never reaches the array. Id 5 gives entry 3,
// the year.
const MixViewColumn* columnOf(int columnId)
{
    if (columnId < firstMixColumnId || columnId > lastMixColumnId)
        return nullptr;
    return &columns[size_t(columnId - firstMixColumnId)];
}

// Zero counts as not set: a year of 0 leaves the cell empty.
juce::String numberOrEmpty(juce::int64 value)
{
    return value == 0 ? juce::String() : juce::String(value);
}

juce::String dateOrEmpty(juce::int64 milliseconds)
{
    return milliseconds <= 0 ? juce::String() : formatDateTime(milliseconds);
}

// Covers last_played too, although no column shows it. Codes without a case, such as mix_image,
// give an empty text.
juce::String cellText(const tl::MixMd& record, int column)
{
    switch (column)
    {
    case MixColumn::name: return record.name;
    case MixColumn::genre: return record.genre;
    case MixColumn::producer: return record.producer;
    case MixColumn::remixer: return record.remixer;
    case MixColumn::comments: return record.comments;
    case MixColumn::date_created: return dateOrEmpty(record.date_created);
    case MixColumn::last_played: return dateOrEmpty(record.last_played);
    case MixColumn::date_modified: return dateOrEmpty(record.date_modified);
    case MixColumn::times_played: return numberOrEmpty(record.times_played);
    case MixColumn::year: return numberOrEmpty(record.year);
    case MixColumn::rating: return numberOrEmpty(record.rating);
    case MixColumn::play_time_secs: return formatTime(record.play_time_secs);
    default: return {};
    }
}
} // namespace

const std::array<MixViewColumn, 11>& mixViewColumns()
{
    return columns;
}

int mixColumnKind(int columnId)
{
    const auto* column = columnOf(columnId);
    return column != nullptr ? int(column->column) : -1;
}

void addMixColumns(juce::TableHeaderComponent& header)
{
    using Header = juce::TableHeaderComponent;
    int id = firstMixColumnId;
    for (const auto& column : columns)
    {
        int flags = Header::resizable | Header::draggable | Header::appearsOnColumnMenu | Header::sortable;
        if (column.visibleByDefault)
            flags |= Header::visible;
        // Left off the menu, the name column cannot be hidden there.
        if (column.column == MixColumn::name)
            flags &= ~Header::appearsOnColumnMenu;
        // The width serves as minimum as well, and -1 sets no maximum.
        header.addColumn(TRANS(mixColumnName(column.column)), id++, column.width, column.width, -1, flags);
    }
}

// Only a missing creation date shows a centred dash; a missing modification date stays empty. An
// unknown id gives an empty cell.
MixCellText describeMixCell(const tl::MixMd& record, int columnId)
{
    const auto* column = columnOf(columnId);
    if (column == nullptr)
        return {};
    if (column->column == MixColumn::date_created && record.date_created <= 0)
        return {"-", juce::Justification::centred};
    return {cellText(record, column->column), column->justification};
}
