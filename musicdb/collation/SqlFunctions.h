#pragma once

struct sqlite3;

// The collation every library query sorts with.
inline constexpr const char* collationName = "icuCollationTable";

// Registers "icu_load_collation"(locale, name), which (re)creates collation name on the calling
// connection from openCollator(locale). Returns SQLite's result code.
int registerCollationLoader(sqlite3* db);

// Registers "GetDateFunc", "GetKeyFunc", "PreCollateTitle" and "GetFirstTitleUChar". Returns
// SQLite's result code of the first failure, else SQLITE_OK.
int registerTrackFunctions(sqlite3* db);
