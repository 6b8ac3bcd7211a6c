#pragma once

#include "musicdb/records/RecordFields.h"

#include <array>

// How a track column's value goes into SQL text and comes back from a row.
enum class TrackColumnForm
{
    key,              // track_id: the given id or NULL on insert; never updated or read into the record
    plain,            // the field's own text both ways (FieldText.h)
    unsignedOnUpdate, // inserted signed, updated unsigned (-1 becomes 18446744073709551615)
    content,          // structured_ct: read only when the content is asked for
    indexText,        // derived from its source field on insert and with the source on update; never read
    indexTempo,       // ind_bpm: derived from bpm on insert, written as the field on update; never read
    low32OnInsert,    // inserted as the low 32 bits unsigned, updated signed
};

// One column of "tracks". The device reads the same file, so name, type and default are part of
// the file format.
struct TrackColumnDef
{
    const char* name;
    const char* type;
    const char* defaultValue; // null: none
    RecordField<tl::TrackMd> field; // an index text names the field it is derived from
    TrackColumnForm form;
};

// The 46 columns in file order: the index is the column number, one above the column code.
const std::array<TrackColumnDef, 46>& trackColumnTable();

// The column number of the index text derived from a column, or -1.
int indexTextColumnOf(int column);
