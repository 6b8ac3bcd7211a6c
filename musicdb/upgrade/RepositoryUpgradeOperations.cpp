// The repository's operations for the schema upgrade, built with it above the mix model.
#include "musicdb/database/SchemaTables.h"
#include "musicdb/database/SqlText.h"
#include "musicdb/repository/MusicRepository.h"
#include "musicdb/repository/RepositoryRows.h"
#include "musicdb/upgrade/OldMixDate.h"
#include "musicdb/upgrade/StoredMixDocuments.h"

namespace
{
// The number of columns in tracks while discid is still missing; addDiscIdColumn compares the live
// count with it.
constexpr int tracksColumnsBeforeDiscId = 35;
// The rebuilt mixes table takes this many leading entries of mixesColumns. They must match, in
// number and order, the five values the INSERT in rebuildMixesTable supplies.
constexpr int oldMixesColumnCount = 5;

// Runs once for each result row, so the number of calls is the row count; the row's values are not
// looked at.
int countRows(void* count, int, char**, char**)
{
    ++*static_cast<int*>(count);
    return 0;
}

using TextPairs = std::vector<std::pair<juce::String, juce::String>>;

int collectTextPair(void* pairs, int, char** texts, char**)
{
    static_cast<TextPairs*>(pairs)->emplace_back(textFromColumn(texts[0]), textFromColumn(texts[1]));
    return 0;
}

using IdsAndTexts = std::vector<std::pair<juce::int64, juce::String>>;

int collectIdAndText(void* pairs, int, char** texts, char**)
{
    static_cast<IdsAndTexts*>(pairs)->emplace_back(int64FromColumn(texts[0]), textFromColumn(texts[1]));
    return 0;
}

// The name and play count of a mixes row, read back while its table is rebuilt.
struct OldMixRow
{
    juce::String name;
    juce::int64 count = 0;
};

// Reads by position in the second SELECT of rebuildMixesTable: 1 is name and 3 is times_played,
// while 2, the date still at 0, is passed over.
int readOldMixRow(void* context, int, char** texts, char**)
{
    auto& row = *static_cast<OldMixRow*>(context);
    row.name = textFromColumn(texts[1]);
    row.count = int64FromColumn(texts[3]);
    return 0;
}

// SQLite refuses ADD COLUMN for a column that exists, so none of these may name one that an
// earlier step or rebuildMixesTable has created. Columns without a DEFAULT are NULL in the rows
// already there.
const char* const laterColumnStatements[] = {
    "ALTER TABLE tracks ADD COLUMN producer VARCHAR(255);",
    "ALTER TABLE tracks ADD COLUMN remixer VARCHAR(255);",
    "ALTER TABLE tracks ADD COLUMN key VARCHAR(4);",
    "ALTER TABLE tracks ADD COLUMN number_of_tracks NUMBER(4) DEFAULT 0;",
    "ALTER TABLE tracks ADD COLUMN disc_number NUMBER(4) DEFAULT 0;",
    "ALTER TABLE tracks ADD COLUMN number_of_discs NUMBER(4) DEFAULT 0;",
    "ALTER TABLE tracks ADD COLUMN date_modified NUMBER(20) DEFAULT 0;",
    "ALTER TABLE mixes ADD COLUMN genre VARCHAR(255);",
    "ALTER TABLE mixes ADD COLUMN year NUMBER(4);",
    "ALTER TABLE mixes ADD COLUMN rating NUMBER(1);",
    "ALTER TABLE mixes ADD COLUMN producer VARCHAR(255);",
    "ALTER TABLE mixes ADD COLUMN remixer VARCHAR(255);",
    "ALTER TABLE mixes ADD COLUMN play_time_secs NUMBER(10);",
    "ALTER TABLE mixes ADD COLUMN last_played NUMBER(20);",
    "ALTER TABLE mixes ADD COLUMN date_modified INTEGER;",
    "ALTER TABLE mixes ADD COLUMN comments VARCHAR(255);",
    "ALTER TABLE mixes ADD COLUMN creator_id VARCHAR(255);",
    "ALTER TABLE cases ADD COLUMN date_created INTEGER;",
    "ALTER TABLE cases ADD COLUMN times_played NUMBER(10);",
    "ALTER TABLE cases ADD COLUMN structured_ct BLOB;",
    "ALTER TABLE cases ADD COLUMN image_id INTEGER;",
    "ALTER TABLE cases ADD COLUMN genre VARCHAR(255);",
    "ALTER TABLE cases ADD COLUMN year NUMBER(4);",
    "ALTER TABLE cases ADD COLUMN rating NUMBER(1);",
    "ALTER TABLE cases ADD COLUMN producer VARCHAR(255);",
    "ALTER TABLE cases ADD COLUMN remixer VARCHAR(255);",
    "ALTER TABLE cases ADD COLUMN play_time_secs NUMBER(10);",
    "ALTER TABLE cases ADD COLUMN last_played NUMBER(20);",
    "ALTER TABLE cases ADD COLUMN date_modified INTEGER;",
    "ALTER TABLE cases ADD COLUMN comments VARCHAR(255);",
    "ALTER TABLE cases ADD COLUMN creator_id VARCHAR(255);",
};
} // namespace

void MusicRepository::addDiscIdColumn(ScopedTransaction& transaction)
{
    int columns = 0;
    database->exec(transaction, "PRAGMA table_info(tracks);", countRows, &columns);
    if (columns == tracksColumnsBeforeDiscId)
        database->exec(transaction, "ALTER TABLE tracks ADD COLUMN discid VARCHAR(255) DEFAULT '';");
}

// The columns come first because the play times found afterwards are stored in one of them,
// mixes.play_time_secs.
void MusicRepository::addLibraryColumns(ScopedTransaction& transaction)
{
    for (const char* sql : laterColumnStatements)
        database->exec(transaction, sql);
    WriteLock writeLock(*this);
    // A mix whose document gives no length keeps play_time_secs NULL, and the loop goes on with
    // the next one.
    for (const auto mixId : queryMixIds(nullptr, {}, 0))
        if (const auto seconds = storedMixLengthInSeconds(*this, writeLock, transaction, mixId))
            database->exec(transaction, "UPDATE mixes SET play_time_secs = " + sqlSigned(*seconds)
                                            + " WHERE mix_id = " + sqlSigned(mixId) + ";");
    // Comes after the loop, so that the play times of the mixes are in place before those of the
    // cases are computed.
    recomputeCasePlayTimes(transaction, queryCaseIds(nullptr, {}, 0), 0);
}

// Pairs each track's location with its text, empty texts included. The read must come before the
// UPDATE that clears the column: afterwards the returned list holds the texts, and the caller has
// to store them.
std::vector<std::pair<juce::String, juce::String>> MusicRepository::takeTrackContents(ScopedTransaction& transaction)
{
    TextPairs contents;
    database->exec(transaction, "SELECT location, structured_ct FROM tracks;", collectTextPair, &contents);
    database->exec(transaction, "UPDATE tracks SET structured_ct='';");
    return contents;
}

// Changes date_created from text to a number. SQLite cannot alter a column's type in place, so the
// rows wait in a temporary table while mixes is dropped and created again; mix_id is carried over
// unchanged.
void MusicRepository::rebuildMixesTable(ScopedTransaction& transaction)
{
    database->exec(transaction, "CREATE TEMP TABLE temp_mixes AS SELECT * FROM mixes;");
    database->exec(transaction, "DROP TABLE mixes;");
    database->createTable(transaction, "mixes", mixesColumns.data(), oldMixesColumnCount, false);
    // The date starts at 0 and is filled in below, since the old text is parsed in C++ and not in
    // SQL.
    database->exec(transaction, "INSERT INTO mixes SELECT mix_id, name, 0, times_played, structured_ct FROM temp_mixes;");

    IdsAndTexts oldDates;
    database->exec(transaction, "SELECT mix_id, date_created FROM temp_mixes;", collectIdAndText, &oldDates);
    // Matches each old date to its new row by mix_id. A text that cannot be split into its fields
    // leaves the date at 0.
    for (const auto& [id, date] : oldDates)
    {
        OldMixRow row;
        database->exec(transaction, "SELECT mix_id,name,date_created,times_played FROM mixes WHERE mix_id = "
                                        + sqlSigned(id) + ";",
                       readOldMixRow, &row);
        database->exec(transaction, "UPDATE mixes SET name = " + quoteSql(row.name) + ", date_created = "
                                        + sqlSigned(parseOldMixDate(date)) + ", times_played = " + sqlSigned(row.count)
                                        + " WHERE mix_id = " + sqlSigned(id) + ";");
    }
    // A temporary table lasts as long as its connection, so without this the copy would outlive
    // the step.
    database->exec(transaction, "DROP TABLE temp_mixes;");
}
