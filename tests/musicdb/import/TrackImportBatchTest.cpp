// Batching, skipping, cancelling and failing files of the track import, over files whose content
// does not matter: a file with a claimed extension is imported whether or not a plug-in accepts it.
#include "tests/musicdb/import/TestImporter.h"
#include "tests/musicdb/support/RepositoryFixture.h"
#include "tests/support/CapturingLogger.h"

#include <gmock/gmock.h>
#include <sqlite3.h>

#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

using testing::Contains;
using testing::ElementsAre;
using testing::Not;

namespace
{
// Gives each test an unused folder to fill, an importer whose hooks it can set, and a logger that
// keeps its lines for logged() to search.
class TrackImportBatchTest : public RepositoryFixture
{
protected:
    TrackImportBatchTest()
        : folder(juce::File::getSpecialLocation(juce::File::userHomeDirectory).getNonexistentChildFile("music", ""))
    {
        folder.createDirectory();
        juce::Logger::setCurrentLogger(&log);
    }
    // Runs before the members are destroyed, so JUCE never holds a pointer to a log that is gone.
    ~TrackImportBatchTest() override { juce::Logger::setCurrentLogger(nullptr); }

    juce::File emptyFile(const juce::String& name)
    {
        const juce::File file = folder.getChildFile(name);
        // Lets a name contain folders, such as "sub/other.mp3".
        file.getParentDirectory().createDirectory();
        file.create();
        return file;
    }
    void emptyFiles(int count)
    {
        // Padding to four digits gives fixed names from track0000.mp3 on, so a test can pick one,
        // such as track0002.mp3.
        for (int n = 0; n < count; ++n)
            emptyFile("track" + juce::String(n).paddedLeft('0', 4) + ".mp3");
    }
    int trackCount() const { return std::stoi(tool("SELECT COUNT(*) FROM tracks;")); }
    bool logged(const juce::String& text) const
    {
        return std::any_of(log.lines.begin(), log.lines.end(), [&](const juce::String& line) { return line.contains(text); });
    }

    juce::File folder;
    CapturingLogger log;
    TestImporter importer;
};

// The number of track inserts in each transaction that held any, from SQLite's statement trace.
class InsertTransactions
{
public:
    explicit InsertTransactions(sqlite3* connection) : connection(connection)
    {
        // The trace keeps a pointer to this object, so the object must stay at its address while
        // it is registered.
        sqlite3_trace_v2(connection, SQLITE_TRACE_STMT, &InsertTransactions::onStatement, this);
    }
    // The connection outlives this object, which is local to a test, so the trace must be removed
    // before its context pointer dangles.
    ~InsertTransactions() { sqlite3_trace_v2(connection, 0, nullptr, nullptr); }

    // Leaves out transactions without a track insert, so unrelated ones do not disturb the
    // expected list.
    std::vector<int> sizes() const
    {
        std::vector<int> withInserts;
        std::copy_if(counts.begin(), counts.end(), std::back_inserter(withInserts), [](int n) { return n > 0; });
        return withInserts;
    }

private:
    static int onStatement(unsigned, void* context, void*, void* sql)
    {
        auto& self = *static_cast<InsertTransactions*>(context);
        const juce::String text(static_cast<const char*>(sql));
        // A BEGIN opens a new count and an insert raises the latest one; an insert before the
        // first BEGIN has no count to go to and is ignored. For example BEGIN, two inserts, BEGIN,
        // BEGIN, one insert gives counts {2, 0, 1} and sizes {2, 1}.
        if (text.startsWithIgnoreCase("BEGIN"))
            self.counts.push_back(0);
        else if (text.startsWithIgnoreCase("INSERT INTO tracks") && !self.counts.empty())
            ++self.counts.back();
        return 0;
    }

    sqlite3* connection;
    std::vector<int> counts;
};
} // namespace

TEST_F(TrackImportBatchTest, AFolderOf2500FilesIsInsertedInTransactionsOf1000And1000And500)
{
    // Two full batches of 1000 and a rest of 500, so the test also covers writing a last batch
    // that never fills up.
    emptyFiles(2500);
    InsertTransactions transactions(repository->getDatabase().getConnection());
    importer.import(*repository, {folder.getFullPathName()});
    EXPECT_THAT(transactions.sizes(), ElementsAre(1000, 1000, 500));
    EXPECT_EQ(trackCount(), 2500);
}

TEST_F(TrackImportBatchTest, HiddenAndUnclaimedFilesAreSkippedAfterBeingAnnouncedAndAnUpperCaseExtensionCounts)
{
    for (const char* name : {".hidden.mp3", "._song.mp3", "notes.txt", "song.MP3", "  Spaced Name .flac"})
        emptyFile(name);
    importer.import(*repository, {folder.getFullPathName()});

    // A title comes from the file name without its extension and with the outer spaces trimmed.
    EXPECT_EQ(tool("SELECT title || '|' || format FROM tracks ORDER BY title;"), "Spaced Name|FLAC\nsong|MP3");
    for (const char* skipped : {".hidden.mp3", "._song.mp3", "notes.txt"})
    {
        // fileBegun fills begun and fileScanned fills scanned, so a skipped file is announced but
        // never reported as scanned.
        EXPECT_THAT(importer.begun, Contains(skipped));
        EXPECT_THAT(importer.scanned, Not(Contains(skipped)));
    }
}

// A FIFO opened for reading would block the import for ever, a device would be read for ever by the
// analyser: only regular files, links followed, become tracks.
TEST_F(TrackImportBatchTest, OnlyRegularFilesAreImportedAndWhatIsSkippedIsCountedAndLogged)
{
    emptyFile("real.mp3");
    // A folder whose own name ends in .mp3: the recursive import must enter it, not take it for a
    // track.
    emptyFile("dir.mp3/inner.mp3");
    const std::filesystem::path music(folder.getFullPathName().toStdString());
    // The link to a regular file becomes a track of its own, titled after the link. The next two
    // links lead to nothing and to a device, so both are skipped.
    std::filesystem::create_symlink(music / "real.mp3", music / "link.mp3");
    std::filesystem::create_symlink(music / "gone.mp3", music / "dangling.mp3");
    std::filesystem::create_symlink("/dev/zero", music / "device.mp3");
    ASSERT_EQ(mkfifo((music / "fifo.mp3").c_str(), 0600), 0);
    // A lone 0x80 byte is not valid UTF-8. The hex escape ends at the n, which is not a hex digit.
    std::ofstream(music / "bad\x80name.mp3").put('x');

    const TrackImportResult inFolder = importer.import(*repository, {folder.getFullPathName()});
    EXPECT_EQ(tool("SELECT title FROM tracks ORDER BY title;"), "inner\nlink\nreal");
    EXPECT_EQ(inFolder.added, 3);
    // These are the dangling link, the device and the FIFO. The name that is not UTF-8 is counted
    // apart, in unconvertibleNames.
    EXPECT_EQ(inFolder.skipped, 3);
    EXPECT_EQ(inFolder.unconvertibleNames, 1);
    for (const char* name : {"dangling.mp3 is not a regular file", "device.mp3 is not a regular file",
                             "fifo.mp3 is not a regular file", "bad\\x80name.mp3 is not a UTF-8 name"})
        EXPECT_TRUE(logged(name)) << name;

    // Without recursion a listed folder is not entered but counted as skipped, as is the FIFO,
    // which makes 2; inner.mp3 is not even looked at.
    const TrackImportResult listed = importer.import(
        *repository, {folder.getChildFile("dir.mp3").getFullPathName(), folder.getChildFile("fifo.mp3").getFullPathName()}, false);
    EXPECT_EQ(listed.added, 0);
    EXPECT_EQ(listed.skipped, 2);
    EXPECT_EQ(trackCount(), 3);
}

TEST_F(TrackImportBatchTest, ImportingAgainAddsNothingThroughTheLocationOrThroughTheDiscIdAndGivenLocation)
{
    const juce::String byPath = emptyFile("by path.mp3").getFullPathName();
    importer.import(*repository, {byPath});
    // The first import stored this path as the location with an empty disc id, so the second one
    // finds the row by its location.
    importer.import(*repository, {byPath});
    EXPECT_EQ(tool("SELECT location || '|' || discid FROM tracks;"), byPath.toStdString() + "|");

    // From here the importer reports a disc id and a location of "/media/stick/music" + "/by
    // disc.mp3". The real path is never stored, so a repeat can be recognised only by what the
    // importer gives.
    importer.discId = "/media/stick";
    importer.storedFolder = "/media/stick/music";
    const juce::String byDisc = emptyFile("by disc.mp3").getFullPathName();
    importer.import(*repository, {byDisc});
    importer.import(*repository, {byDisc});
    EXPECT_EQ(tool("SELECT location || '|' || discid FROM tracks WHERE discid <> '';"),
              "/media/stick/music/by disc.mp3|/media/stick");
    EXPECT_EQ(trackCount(), 2);
}

TEST_F(TrackImportBatchTest, ACancelKeepsCommittedBatchesAndDropsTheUnfinishedOne)
{
    emptyFiles(1100);
    // File 1050 falls into the second batch: the first 1000 rows are already committed, and the
    // files gathered since then are lost. The cancel leaves import() as an exception, unlike the
    // runtime errors in the folder tests below.
    importer.onFileBegun = [](int fileNumber) {
        if (fileNumber == 1050)
            throw tl::ImportCancelException();
    };
    EXPECT_THROW(importer.import(*repository, {folder.getFullPathName()}), tl::ImportCancelException);
    EXPECT_EQ(trackCount(), 1000);
}

TEST_F(TrackImportBatchTest, AFileListedTwiceOrAlsoFoundInAListedFolderGivesOneRow)
{
    const juce::String twice = emptyFile("twice.mp3").getFullPathName();
    emptyFile("sub/other.mp3");
    const juce::String inFolder = emptyFile("sub/listed.mp3").getFullPathName();
    // twice.mp3 is listed twice, and sub/listed.mp3 is reached both by its own entry and through
    // its folder.
    importer.import(*repository, {twice, twice, inFolder, folder.getChildFile("sub").getFullPathName()});
    // Grouping by location turns a duplicate row into a count of 2.
    EXPECT_EQ(tool("SELECT title || ':' || COUNT(*) FROM tracks GROUP BY location ORDER BY title;"),
              "listed:1\nother:1\ntwice:1");
}

TEST_F(TrackImportBatchTest, AFileThatFailsInAFolderIsLoggedAndTheFolderGoesOn)
{
    emptyFiles(5);
    const juce::String failing = folder.getChildFile("track0002.mp3").getFullPathName();
    // Throws while one file is being looked at, before it becomes a record, so only that file is
    // lost and 4 of the 5 are stored.
    importer.onDiscId = [&](const juce::String& path) {
        if (path == failing)
            throw std::runtime_error("volume gone");
    };
    importer.import(*repository, {folder.getFullPathName()});
    EXPECT_TRUE(logged(failing));
    EXPECT_EQ(trackCount(), 4);
    EXPECT_EQ(tool("SELECT COUNT(*) FROM tracks WHERE title = 'track0002';"), "0");
}

TEST_F(TrackImportBatchTest, AFailedBatchInAFolderIsLoggedWithItsSizeAndEndsTheFolder)
{
    // One file more than a batch holds, to show whether the import goes on after a batch has
    // failed.
    emptyFiles(1001);
    // This hook runs when a full batch is written, not when a file is read, so its exception costs
    // the whole batch of 1000.
    importer.onBeforeInsert = [](tl::TrackMd&, int) { throw std::runtime_error("hook failed"); };
    importer.import(*repository, {folder.getFullPathName()});
    EXPECT_TRUE(logged("1000 entries were rolled back"));
    // The 1001st file was never begun: the failed batch ended the folder.
    EXPECT_EQ(importer.begun.size(), 1000u);
    EXPECT_EQ(trackCount(), 0);
}

TEST_F(TrackImportBatchTest, ListedFilesCarryTheirListPositionAndFolderFilesMinusOne)
{
    const juce::String listed = emptyFile("listed.mp3").getFullPathName();
    emptyFile("sub/found.mp3");
    std::vector<std::pair<std::string, int>> indexes;
    importer.onBeforeInsert = [&](tl::TrackMd& record, int index) { indexes.emplace_back(record.title.toStdString(), index); };
    // The folder takes list position 0, though its file reports -1, so the file listed after it
    // gets 1.
    importer.import(*repository, {folder.getChildFile("sub").getFullPathName(), listed});
    EXPECT_THAT(indexes, ElementsAre(std::pair<std::string, int>{"found", -1}, std::pair<std::string, int>{"listed", 1}));
}
