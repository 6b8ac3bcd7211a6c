/*
 * Holds the column names and SQL type texts from which the tables are created. The tracks list is
 * derived from the track column table on first use, the others are fixed arrays. Other code also
 * uses these arrays by position: the first entry of the mix and case lists names the key in their
 * UPDATE statements.
 */
#include "musicdb/database/SchemaTables.h"

#include "musicdb/records/ColumnTypes.h"
#include "musicdb/records/TrackColumnTable.h"

#include <string>

using namespace columnType;

const std::array<ColumnSpec, 46>& tracksColumns()
{
    // The schema text writes a default after the type.
    static const auto types = [] {
        std::array<std::string, 46> texts;
        for (size_t column = 0; column < texts.size(); ++column)
        {
            const auto& definition = trackColumnTable()[column];
            texts[column] = definition.type;
            // A type T with the default 0 becomes "T DEFAULT 0"; without a default the type stands
            // alone.
            if (definition.defaultValue != nullptr)
                texts[column] += std::string(" DEFAULT ") + definition.defaultValue;
        }
        return texts;
    }();
    // The specs keep pointers into the strings of types, so types has to be built first, stay
    // unchanged and live as long as the specs. Both are static for that reason.
    static const auto columns = [] {
        std::array<ColumnSpec, 46> specs{};
        for (size_t column = 0; column < specs.size(); ++column)
            specs[column] = {trackColumnTable()[column].name, types[column].c_str()};
        return specs;
    }();
    return columns;
}

// Adding or moving an entry also affects mixFields, because rows are read and written by position.
// date_created is plain INTEGER here and timestamp in the cases table; the difference belongs to
// the file format.
const std::array<ColumnSpec, 17> mixesColumns{{
    {"mix_id", key},          {"name", text},          {"date_created", "INTEGER"},
    {"times_played", count},  {"structured_ct", "BLOB"}, {"mix_image", "INTEGER"},
    {"genre", text},          {"year", smallNumber},   {"rating", flag},
    {"producer", text},       {"remixer", text},       {"play_time_secs", count},
    {"last_played", timestamp},    {"date_modified", timestamp}, {"comments", text},
    {"creator_id", text},     {"preview_markers", text},
}};

// Has no key of its own: an entry is found by mix, track and track_index. The dup_ columns take
// the title, artist, album and play time of a track when it is deleted.
const std::array<ColumnSpec, 8> mixtracksColumns{{
    {"mix_id", "INTEGER"},      {"track_id", "INTEGER"},   {"dup_title", text},
    {"dup_artist", text},       {"dup_album", text},       {"dup_play_time_secs", count},
    {"track_index", "INTEGER"}, {"cue_point", timestamp},
}};

// Matches the mixes list position by position except for the names of the key and the image
// column, and ends before preview_markers.
const std::array<ColumnSpec, 16> casesColumns{{
    {"case_id", key},         {"name", text},          {"date_created", timestamp},
    {"times_played", count},  {"structured_ct", "BLOB"}, {"image_id", "INTEGER"},
    {"genre", text},          {"year", smallNumber},   {"rating", flag},
    {"producer", text},       {"remixer", text},       {"play_time_secs", count},
    {"last_played", timestamp},    {"date_modified", timestamp}, {"comments", text},
    {"creator_id", text},
}};

// One row links one track to one case; deleting a track removes its rows here.
const std::array<ColumnSpec, 2> casetracksColumns{{{"case_id", "INTEGER"}, {"track_id", "INTEGER"}}};

const std::array<ColumnSpec, 2> miximagesColumns{{{"id", key}, {"data", "BLOB"}}};

const std::array<ColumnSpec, 5> trackmapColumns{{
    {"ext_db", text},
    {"ext_id", "INTEGER PRIMARY KEY"},
    {"int_id", "INTEGER"},
    {"tag_hash", "INTEGER"},
    {"location_hash", "INTEGER"},
}};
