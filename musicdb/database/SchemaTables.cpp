#include "musicdb/database/SchemaTables.h"

namespace
{
constexpr const char* key = "INTEGER PRIMARY KEY AUTOINCREMENT";
constexpr const char* text = "VARCHAR(255)";
constexpr const char* shortText = "VARCHAR(32)";
constexpr const char* time = "NUMBER(20)";
constexpr const char* count = "NUMBER(10)";
constexpr const char* smallNumber = "NUMBER(4)";
constexpr const char* flag = "NUMBER(1)";
} // namespace

const std::array<ColumnSpec, 46> tracksColumns{{
    {"track_id", key},           {"artist", text},           {"album_artist", text},
    {"title", text},             {"composer", text},         {"album", text},
    {"track_number", smallNumber}, {"year", smallNumber},    {"genre", text},
    {"is_part_of_c", flag},      {"location", text},         {"format", shortText},
    {"bit_rate", count},         {"sample_rate", count},     {"file_size", count},
    {"play_time_secs", count},   {"rating", flag},           {"comments", text},
    {"date_added", time},        {"last_played", time},      {"times_played", count},
    {"cue_point", time},         {"rc_mixes", count},        {"bpm", "REAL"},
    {"label", text},             {"track_flags", "NUMBER(10) DEFAULT 0"}, {"global_id", text},
    {"loop_in", time},           {"loop_out", time},         {"structured_ct", "VARCHAR(511)"},
    {"ind_title", shortText},    {"ind_artist", shortText},  {"ind_album", shortText},
    {"ind_genre", shortText},    {"ind_bpm", "INTEGER"},     {"discid", text},
    {"producer", text},          {"remixer", text},          {"key", "VARCHAR(4)"},
    {"number_of_tracks", smallNumber}, {"disc_number", smallNumber}, {"number_of_discs", smallNumber},
    {"date_modified", time},     {"modified_by_ed", shortText}, {"analyzed_by_ed", shortText},
    {"analysis_ver", "INTEGER"},
}};

const std::array<ColumnSpec, 17> mixesColumns{{
    {"mix_id", key},          {"name", text},          {"date_created", "INTEGER"},
    {"times_played", count},  {"structured_ct", "BLOB"}, {"mix_image", "INTEGER"},
    {"genre", text},          {"year", smallNumber},   {"rating", flag},
    {"producer", text},       {"remixer", text},       {"play_time_secs", count},
    {"last_played", time},    {"date_modified", time}, {"comments", text},
    {"creator_id", text},     {"preview_markers", text},
}};

const std::array<ColumnSpec, 8> mixtracksColumns{{
    {"mix_id", "INTEGER"},      {"track_id", "INTEGER"},   {"dup_title", text},
    {"dup_artist", text},       {"dup_album", text},       {"dup_play_time_secs", count},
    {"track_index", "INTEGER"}, {"cue_point", time},
}};

const std::array<ColumnSpec, 16> casesColumns{{
    {"case_id", key},         {"name", text},          {"date_created", time},
    {"times_played", count},  {"structured_ct", "BLOB"}, {"image_id", "INTEGER"},
    {"genre", text},          {"year", smallNumber},   {"rating", flag},
    {"producer", text},       {"remixer", text},       {"play_time_secs", count},
    {"last_played", time},    {"date_modified", time}, {"comments", text},
    {"creator_id", text},
}};

const std::array<ColumnSpec, 2> casetracksColumns{{{"case_id", "INTEGER"}, {"track_id", "INTEGER"}}};

const std::array<ColumnSpec, 2> miximagesColumns{{{"id", key}, {"data", "BLOB"}}};

const std::array<ColumnSpec, 5> trackmapColumns{{
    {"ext_db", text},
    {"ext_id", "INTEGER PRIMARY KEY"},
    {"int_id", "INTEGER"},
    {"tag_hash", "INTEGER"},
    {"location_hash", "INTEGER"},
}};
