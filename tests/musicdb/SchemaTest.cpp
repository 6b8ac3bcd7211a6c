/*
 * Checks which database files DatabaseFile::open creates, accepts, replaces or refuses, and that a
 * new file has the exact tables, indexes and version of the format. Files are made through the
 * code under test, then read back by path with sqliteToolQuery and compared with texts written out
 * here. The tests share one path below the home directory and count on no "db" folder being there
 * at the start.
 */
#include "musicdb/database/DbExceptions.h"
#include "musicdb/database/DatabaseFile.h"
#include "musicdb/database/MusicSchema.h"
#include "tests/musicdb/support/SqliteTool.h"

#include <gtest/gtest.h>
#include <juce_cryptography/juce_cryptography.h>

#include <map>

namespace
{
// The external file format, written out independently of the code that creates it.
const std::map<std::string, std::vector<std::string>> expectedTables{
    {"tracks",
     {"track_id INTEGER PRIMARY KEY AUTOINCREMENT", "artist VARCHAR(255)", "album_artist VARCHAR(255)",
      "title VARCHAR(255)", "composer VARCHAR(255)", "album VARCHAR(255)", "track_number NUMBER(4)",
      "year NUMBER(4)", "genre VARCHAR(255)", "is_part_of_c NUMBER(1)", "location VARCHAR(255)",
      "format VARCHAR(32)", "bit_rate NUMBER(10)", "sample_rate NUMBER(10)", "file_size NUMBER(10)",
      "play_time_secs NUMBER(10)", "rating NUMBER(1)", "comments VARCHAR(255)", "date_added NUMBER(20)",
      "last_played NUMBER(20)", "times_played NUMBER(10)", "cue_point NUMBER(20)", "rc_mixes NUMBER(10)",
      "bpm REAL", "label VARCHAR(255)", "track_flags NUMBER(10) DEFAULT 0", "global_id VARCHAR(255)",
      "loop_in NUMBER(20)", "loop_out NUMBER(20)", "structured_ct VARCHAR(511)", "ind_title VARCHAR(32)",
      "ind_artist VARCHAR(32)", "ind_album VARCHAR(32)", "ind_genre VARCHAR(32)", "ind_bpm INTEGER",
      "discid VARCHAR(255)", "producer VARCHAR(255)", "remixer VARCHAR(255)", "key VARCHAR(4)",
      "number_of_tracks NUMBER(4)", "disc_number NUMBER(4)", "number_of_discs NUMBER(4)",
      "date_modified NUMBER(20)", "modified_by_ed VARCHAR(32)", "analyzed_by_ed VARCHAR(32)",
      "analysis_ver INTEGER"}},
    {"mixes",
     {"mix_id INTEGER PRIMARY KEY AUTOINCREMENT", "name VARCHAR(255)", "date_created INTEGER",
      "times_played NUMBER(10)", "structured_ct BLOB", "mix_image INTEGER", "genre VARCHAR(255)", "year NUMBER(4)",
      "rating NUMBER(1)", "producer VARCHAR(255)", "remixer VARCHAR(255)", "play_time_secs NUMBER(10)",
      "last_played NUMBER(20)", "date_modified NUMBER(20)", "comments VARCHAR(255)", "creator_id VARCHAR(255)",
      "preview_markers VARCHAR(255)"}},
    {"mixtracks",
     {"mix_id INTEGER", "track_id INTEGER", "dup_title VARCHAR(255)", "dup_artist VARCHAR(255)",
      "dup_album VARCHAR(255)", "dup_play_time_secs NUMBER(10)", "track_index INTEGER", "cue_point NUMBER(20)"}},
    {"cases",
     {"case_id INTEGER PRIMARY KEY AUTOINCREMENT", "name VARCHAR(255)", "date_created NUMBER(20)",
      "times_played NUMBER(10)", "structured_ct BLOB", "image_id INTEGER", "genre VARCHAR(255)", "year NUMBER(4)",
      "rating NUMBER(1)", "producer VARCHAR(255)", "remixer VARCHAR(255)", "play_time_secs NUMBER(10)",
      "last_played NUMBER(20)", "date_modified NUMBER(20)", "comments VARCHAR(255)", "creator_id VARCHAR(255)"}},
    {"casetracks", {"case_id INTEGER", "track_id INTEGER"}},
    {"miximages", {"id INTEGER PRIMARY KEY AUTOINCREMENT", "data BLOB"}},
    {"trackmap",
     {"ext_db VARCHAR(255)", "ext_id INTEGER PRIMARY KEY", "int_id INTEGER", "tag_hash INTEGER",
      "location_hash INTEGER"}},
};

// The separator goes in only once the text is non-empty, so empty parts at the front would leave
// no trace.
std::string join(const std::vector<std::string>& parts, const std::string& separator)
{
    std::string text;
    for (const auto& part : parts)
        text += (text.empty() ? "" : separator) + part;
    return text;
}

// Holds the common path and flags but creates nothing itself, since some tests need the folder or
// the file to be missing.
class SchemaTest : public testing::Test
{
protected:
    juce::File folder = juce::File::getSpecialLocation(juce::File::userHomeDirectory).getChildFile("db");
    juce::String path = folder.getChildFile("music.db").getFullPathName();
    // openCreate is what allows a missing file to be made; openForWriting alone fails in that
    // case.
    static constexpr int create = MusicDatabase::openForWriting | MusicDatabase::openCreate;

    // Creates a proper current file and then overwrites only its version number, so a later
    // refusal can rest on nothing but that number. The path must be free or hold a current file,
    // or the open in here would throw.
    void makeFileOfVersion(int version)
    {
        DatabaseFile::open(path, create);
        sqliteToolQuery(path.toStdString(), "PRAGMA user_version=" + std::to_string(version) + ";");
    }
};
} // namespace

TEST_F(SchemaTest, NewDatabaseHasTheTablesColumnsIndexesAndVersionOfTheFileFormat)
{
    DatabaseFile::open(path, create);
    const std::string file = path.toStdString();
    EXPECT_EQ(sqliteToolQuery(file, "PRAGMA user_version;"), "677");

    // The inner query sorts first because group_concat itself promises no order. sqlite_sequence
    // is left out since SQLite adds it by itself for AUTOINCREMENT columns.
    EXPECT_EQ(sqliteToolQuery(file, "SELECT group_concat(name, ' ') FROM (SELECT name FROM sqlite_master "
                                    "WHERE type = 'table' AND name != 'sqlite_sequence' ORDER BY name);"),
              "cases casetracks mixes miximages mixtracks trackmap tracks");
    // A second, independent count per table. Adding a column to the format means changing this
    // number as well as the column list; a table missing here makes at() throw.
    const std::map<std::string, int> counts{{"tracks", 46}, {"mixes", 17}, {"mixtracks", 8}, {"cases", 16},
                                            {"casetracks", 2}, {"miximages", 2}, {"trackmap", 5}};
    for (const auto& [table, columns] : expectedTables)
    {
        EXPECT_EQ(sqliteToolQuery(file, "SELECT count(*) FROM pragma_table_info('" + table + "');"),
                  std::to_string(counts.at(table)));
        // SQLite keeps the CREATE statement as text, so this compares spelling, spacing, column
        // order and type names and not just the structure. Rewording the statement fails here even
        // when the table would behave the same.
        EXPECT_EQ(sqliteToolQuery(file, "SELECT sql || ';' FROM sqlite_master WHERE type = 'table' AND name = '" + table + "';"),
                  "CREATE TABLE " + table + " (" + join(columns, ", ") + ");")
            << table;
    }
    // The default must be known to SQLite as a column default, so that rows inserted without flags
    // get 0.
    EXPECT_EQ(sqliteToolQuery(file, "SELECT type || '|' || dflt_value FROM pragma_table_info('tracks') "
                                    "WHERE name = 'track_flags';"),
              "NUMBER(10)|0");
    // Sorted by name, which makes the order of creation irrelevant. Indexes that SQLite makes on
    // its own have no SQL text, and group_concat skips NULL.
    EXPECT_EQ(sqliteToolQuery(file, "SELECT group_concat(sql, ';') FROM (SELECT sql FROM sqlite_master "
                                    "WHERE type = 'index' ORDER BY name);"),
              "CREATE INDEX casetracks_idx ON casetracks (track_id);"
              "CREATE INDEX mixtracks_idx ON mixtracks (track_id);"
              "CREATE INDEX tracks_location_idx ON tracks (location)");
}

TEST_F(SchemaTest, OtherVersionsAreRefusedAndTheFileStaysUnchanged)
{
    // The direct neighbours of 677, so an off-by-one in either comparison is caught.
    for (int version : {676, 678})
    {
        makeFileOfVersion(version);
        // A checksum of the whole file, taken before the refused open, shows that not a single
        // byte was written on the way to the exception.
        const auto before = juce::MD5(juce::File(path)).toHexString();
        // 676 is below the current version and must be reported as too old, 678 as too new;
        // callers can tell the two apart by the exception type.
        if (version < MusicSchema::currentVersion)
            EXPECT_THROW(DatabaseFile::open(path, create), tl::DbTooOldException);
        else
            EXPECT_THROW(DatabaseFile::open(path, create), tl::DbTooNewException);
        EXPECT_EQ(juce::MD5(juce::File(path)).toHexString(), before) << version;
        // The version can still be read from a file that open refuses.
        EXPECT_EQ(DatabaseFile::getVersion(path), version);
        EXPECT_FALSE(DatabaseFile::isCurrentVersion(path));
        // Without this the next round would find the 676 file, and makeFileOfVersion would throw
        // while trying to open it.
        folder.deleteRecursively();
    }
}

// getVersion answers 677 for a file that does not exist, so it cannot serve as a test for
// existence. isCurrentVersion is false until the file has really been created.
TEST_F(SchemaTest, MissingFileCountsAsCurrentButIsNotACurrentDatabase)
{
    EXPECT_EQ(DatabaseFile::getVersion(path), 677);
    EXPECT_FALSE(DatabaseFile::isCurrentVersion(path));
    DatabaseFile::open(path, create);
    EXPECT_TRUE(DatabaseFile::isCurrentVersion(path));
}

// The steps build on each other: no folder, folder without file, empty file, file with a row. Each
// state is left by the step before, so their order matters.
TEST_F(SchemaTest, OpeningCreatesReplacesOrRefusesByItsFlags)
{
    EXPECT_THROW(DatabaseFile::open(path, MusicDatabase::openForWriting), std::exception) << "no folder, no create flag";
    // The refused open must not leave a new folder behind.
    EXPECT_FALSE(folder.exists());

    folder.createDirectory();
    EXPECT_THROW(DatabaseFile::open(path, MusicDatabase::openForWriting), std::exception) << "no file, no create flag";
    // A file of zero bytes is no finished database, but with the create flag it is turned into one
    // instead of being refused.
    ASSERT_TRUE(juce::File(path).create().wasOk());
    DatabaseFile::open(path, create);
    EXPECT_EQ(sqliteToolQuery(path.toStdString(), "PRAGMA user_version;"), "677") << "an empty file is replaced";

    // The row serves as a marker: it survives a plain open with the create flag, which must not
    // recreate a valid file, and is gone after openAfresh.
    sqliteToolQuery(path.toStdString(), "INSERT INTO mixes (name) VALUES ('kept');");
    DatabaseFile::open(path, create);
    EXPECT_EQ(sqliteToolQuery(path.toStdString(), "SELECT count(*) FROM mixes;"), "1");
    // openAfresh works here without openCreate and discards the existing content.
    DatabaseFile::open(path, MusicDatabase::openForWriting | MusicDatabase::openAfresh);
    EXPECT_EQ(sqliteToolQuery(path.toStdString(), "SELECT count(*) FROM mixes;"), "0");
}
