#pragma once

#include "musicdb/records/CaseMd.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>

// The columns of the case table: ids 2 to 12, indexed by id - 2, after the base column (id 1).
namespace CaseColumn
{
// The cases column codes the table shows (caseColumnName gives their names).
enum Code : int
{
    name = 0, date_created = 1, times_played = 2, genre = 5, year = 6, rating = 7, producer = 8,
    remixer = 9, play_time_secs = 10, date_modified = 12, comments = 13
};
} // namespace CaseColumn

struct CaseViewColumn
{
    CaseColumn::Code column;
    int width;         // default and minimum width
    int justification; // juce::Justification: 1 left, 2 right
    bool visibleByDefault;
};

const std::array<CaseViewColumn, 11>& caseViewColumns();

// The cases column code of a column id (2 to 12); -1 for the base column and unknown ids.
int caseColumnKind(int columnId);

// Appends the columns 2 to 12 with the titles translated from "case_" + the column name; the name
// column cannot be hidden.
void addCaseColumns(juce::TableHeaderComponent& header);

// What a cell of the case shows: its text and juce::Justification flags.
struct CaseCellText
{
    juce::String text;
    int justification;
};
CaseCellText describeCaseCell(const tl::CaseMd& record, int columnId);
