#pragma once

#include <array>

// The column lists of the seven tables, in order. The device reads the same files, so the names,
// their order and the type texts are part of the file format.
struct ColumnSpec
{
    const char* name;
    const char* type;
};

// Made from the track column table.
const std::array<ColumnSpec, 46>& tracksColumns();
extern const std::array<ColumnSpec, 17> mixesColumns;
extern const std::array<ColumnSpec, 8> mixtracksColumns;
extern const std::array<ColumnSpec, 16> casesColumns;
extern const std::array<ColumnSpec, 2> casetracksColumns;
extern const std::array<ColumnSpec, 2> miximagesColumns;
extern const std::array<ColumnSpec, 5> trackmapColumns;
