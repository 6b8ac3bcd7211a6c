/*
 * Defines the columns of a case table and turns a case record into the text of a cell. One array
 * drives it all: a column's index plus firstCaseColumnId is its header id, and addCaseColumns,
 * caseColumnKind and describeCaseCell all depend on that relation. Reordering the array therefore
 * renumbers the columns.
 */
#include "libraryviews/cases/CaseViewColumns.h"

#include "foundation/text/TimeText.h"
#include "musicdb/records/TrackColumns.h"

namespace
{
constexpr int firstCaseColumnId = 2;
constexpr int sortableVisible = 31;   // visible, resizable, draggable, on the column menu, sortable
constexpr int notHideable = 8;        // the column menu flag
constexpr int centredLeft = 33;       // the base column's text
constexpr int centred = 36;           // a case without a creation date

// Zero counts as not set and leaves the cell empty.
juce::String numberUnlessZero(juce::int64 value)
{
    return value != 0 ? juce::String(value) : juce::String();
}

juce::String cellText(const tl::CaseMd& record, int column)
{
    using namespace CaseColumn;
    switch (column)
    {
    case name: return record.name;
    case genre: return record.genre;
    case producer: return record.producer;
    case remixer: return record.remixer;
    case comments: return record.comments;
    case year: return numberUnlessZero(record.year);
    case rating: return numberUnlessZero(record.rating);
    case times_played: return numberUnlessZero(record.times_played);
    case play_time_secs: return formatTime(record.play_time_secs);
    case date_created: return record.date_created > 0 ? formatDateTime(record.date_created) : "-";
    case date_modified: return record.date_modified > 0 ? formatDateTime(record.date_modified) : juce::String();
    default: return {};
    }
}
} // namespace

const std::array<CaseViewColumn, 11>& caseViewColumns()
{
    using namespace CaseColumn;
    static const std::array<CaseViewColumn, 11> columns{{
        {name, 150, 1, true},           {producer, 125, 1, false},     {remixer, 125, 1, false},
        {genre, 125, 1, true},          {year, 44, 2, false},          {rating, 44, 2, false},
        {play_time_secs, 90, 2, false}, {times_played, 100, 2, false}, {date_created, 125, 1, false},
        {date_modified, 125, 1, true},  {comments, 90, 1, false},
    }};
    return columns;
}

// Id 2 is index 0, name, and id 5 is index 3, genre. Ids below 2 or above 12 give -1.
int caseColumnKind(int columnId)
{
    const auto index = columnId - firstCaseColumnId;
    if (index < 0 || index >= int(caseViewColumns().size()))
        return -1;
    return caseViewColumns()[size_t(index)].column;
}

void addCaseColumns(juce::TableHeaderComponent& header)
{
    int columnId = firstCaseColumnId;
    for (const auto& column : caseViewColumns())
    {
        // Hidden columns are added too and use up an id, so the numbering doesn't depend on
        // visibility. Name ends up with 31 - 8 = 23, which keeps it off the column menu so it
        // can't be hidden there; producer starts with 31 - 1 = 30.
        int flags = column.visibleByDefault ? sortableVisible : sortableVisible & ~juce::TableHeaderComponent::visible;
        if (column.column == CaseColumn::name)
            flags &= ~notHideable;
        // The default width is also the minimum, and -1 sets no maximum.
        header.addColumn(juce::translate("case_" + caseColumnName(column.column)), columnId++, column.width,
                         column.width, -1, flags);
    }
}

CaseCellText describeCaseCell(const tl::CaseMd& record, int columnId)
{
    const auto column = caseColumnKind(columnId);
    if (column < 0)
        return {{}, centredLeft};
    // The index is in range because caseColumnKind has already accepted the id.
    const auto justification = caseViewColumns()[size_t(columnId - firstCaseColumnId)].justification;
    // The dash is centred instead of following the column's justification; a missing modification
    // date just stays empty.
    if (column == CaseColumn::date_created && record.date_created <= 0)
        return {"-", centred};
    return {cellText(record, column), justification};
}
