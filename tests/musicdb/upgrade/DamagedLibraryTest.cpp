// Libraries the upgrade cannot carry over whole: damaged or read-only files are refused as they are,
// mixes whose documents do not load are logged and counted.
#include "musicdb/database/DbExceptions.h"
#include "tests/musicdb/upgrade/support/OldLibraryFixture.h"
#include "tests/support/CapturingLogger.h"
#include "tests/support/ReadOnlyFile.h"
#include "tests/support/ToolRunner.h"

namespace
{
// Overwrites the first byte of a page, its b-tree page type, with one no page has.
void damagePage(const juce::File& file, int page, int pageSize)
{
    juce::FileOutputStream out(file);
    ASSERT_TRUE(out.openedOk());
    out.setPosition(juce::int64(page - 1) * pageSize);
    out.writeByte(char(0x7f));
}
} // namespace

class DamagedLibraryTest : public OldLibraryFixture
{
protected:
    // The upgrade's failure text; empty when it did not throw the upgrade's own exception.
    std::string refusal()
    {
        try
        {
            upgrade();
        }
        catch (const tl::DbUpgradeException& failure)
        {
            return failure.what();
        }
        return {};
    }
};

// A page that no step reads would only fail the compaction, after the steps were committed.
TEST_F(DamagedLibraryTest, ADamagedPageOrIndexIsRefusedBeforeAnyChange)
{
    const struct
    {
        const char* name;
        std::function<void()> damage;
        const char* finding;
    } cases[] = {
        {"page", [&] {
             const int page = std::stoi(tool("SELECT rootpage FROM sqlite_master WHERE name = 'casetracks_idx';"));
             damagePage(databaseFile, page, std::stoi(tool("PRAGMA page_size;")));
         },
         "the file is damaged ("},
        {"index", [&] {
             tool("PRAGMA writable_schema = ON; UPDATE sqlite_master SET sql = 'CREATE INDEX tracks_location_idx ON "
                  "tracks (title)' WHERE name = 'tracks_location_idx';");
         },
         "missing from index tracks_location_idx"},
    };
    for (const auto& c : cases)
    {
        databaseFile.deleteFile();
        makeLibrary(666);
        c.damage();
        const auto before = sha256sumOf(databaseFile.getFullPathName().toStdString());
        sink.calls.clear();

        const auto text = refusal();
        EXPECT_NE(text.find("cannot be upgraded and was left unchanged"), std::string::npos) << c.name << ": " << text;
        EXPECT_NE(text.find(c.finding), std::string::npos) << c.name << ": " << text;
        EXPECT_NE(text.find(databaseFile.getFullPathName().toStdString()), std::string::npos) << text;
        EXPECT_EQ(sha256sumOf(databaseFile.getFullPathName().toStdString()), before) << c.name;
        EXPECT_TRUE(sink.calls.empty()) << c.name;
        EXPECT_FALSE(databaseFile.getSiblingFile("music.db-journal").exists()) << c.name;
    }
}

TEST_F(DamagedLibraryTest, AReadOnlyFileIsRefusedByName)
{
    makeLibrary(666);
    const auto before = sha256sumOf(databaseFile.getFullPathName().toStdString());
    ReadOnlyFile readOnly(databaseFile);
    if (!readOnly.holds())
        GTEST_SKIP() << "this user can write any file";

    const auto text = refusal();
    EXPECT_NE(text.find("the file is read-only"), std::string::npos) << text;
    EXPECT_EQ(sha256sumOf(databaseFile.getFullPathName().toStdString()), before);
}

TEST_F(DamagedLibraryTest, AFailingStepNamesSqlitesCause)
{
    // Step 7 -> 8 adds track_index, which this file already has.
    makeLibrary(666, false, {"ALTER TABLE mixtracks ADD COLUMN track_index INTEGER;"});
    const auto text = refusal();
    EXPECT_NE(text.find("failed: duplicate column name: track_index"), std::string::npos) << text;
}

TEST_F(DamagedLibraryTest, AMixThatDoesNotLoadIsLoggedByIdAndNameAndCounted)
{
    makeLibrary(666, false, {"UPDATE mixes SET structured_ct = CAST('<MixDocument><broken' AS BLOB) WHERE mix_id = 2;"});
    CapturingLogger logger;
    juce::Logger::setCurrentLogger(&logger);
    const auto result = upgrade();
    juce::Logger::setCurrentLogger(nullptr);

    EXPECT_EQ(result.unconvertedMixes, 1) << logger.lines.joinIntoString("\n");
    EXPECT_EQ(tool("PRAGMA user_version;"), "677");
    EXPECT_EQ(tool("SELECT CAST(structured_ct AS TEXT) FROM mixes WHERE mix_id = 2;"), "<MixDocument><broken");
    ASSERT_EQ(logger.lines.size(), 1) << logger.lines.joinIntoString("\n");
    EXPECT_TRUE(logger.lines[0].startsWith("ERR ** ")) << logger.lines[0];
    EXPECT_TRUE(logger.lines[0].contains("mix 2 \"Mix 'Two'\" keeps its old form")) << logger.lines[0];
}
