/*
 * These tests cover the helpers that sit between a track's row, its cache files and its place on a
 * device. Rows are inserted directly, a helper is called, and its answer is compared with what SQL
 * on the flushed library file or a look at the disk shows. Computer and device libraries number
 * their tracks separately, so helpers take the repository along with the track id. Requests for
 * analysis end in a mock queue, which the fixture registers for the length of a test and removes
 * before the mocks die.
 */
#include "exchange/helpers/StructuredContent.h"
#include "exchange/helpers/TrackFiles.h"
#include "exchange/helpers/TrackState.h"
#include "foundation/files/CacheFiles.h"
#include "foundation/files/DataFolders.h"
#include "foundation/holders/VantrelleHolder.h"
#include "musicdb/database/DatabaseFile.h"
#include "musicdb/records/TrackFlags.h"
#include "tests/exchange/support/DeviceFixture.h"
#include "tests/musicdb/support/SqliteTool.h"
#include "tests/support/LibraryViewMocks.h"
#include "tests/support/RecordingMessageBoxes.h"
#include "tests/support/ToolRunner.h"

#include <sys/stat.h>

namespace
{
// The computer library of the test's data folder and, on a device volume, the device library; the
// analyser queue is a mock reached through the registered computer track library.
class TrackHelpers : public DeviceFixture
{
protected:
    testing::NiceMock<MockComputerLibraryHolderComponent> computerHolder;
    testing::NiceMock<MockTrackLibraryComponent> trackLibrary;
    testing::NiceMock<MockTrackAnalyzerQueue> queue;
    // Bound once for the whole test; the device library is opened separately, by the tests that
    // need it.
    MusicRepository& computer = *RepositoryHolder::getComputerRepository();

    TrackHelpers()
    {
        // Each mock returns the next one, so code that starts at VantrelleHolder arrives at the
        // queue. A missing link would leave the queue's expectations unmet.
        ON_CALL(computerHolder, getTrackLibraryComponent).WillByDefault(testing::Return(&trackLibrary));
        ON_CALL(trackLibrary, getTrackAnalyzerQueue).WillByDefault(testing::Return(&queue));
        VantrelleHolder::getInstance()->setComputerLibraryHolderComponent(&computerHolder);
    }
    ~TrackHelpers() override
    {
        // This body runs before the members are destroyed, so the holder is cleared while the mock
        // it points to still exists.
        VantrelleHolder::getInstance()->setComputerLibraryHolderComponent(nullptr);
        // Setting null also deletes the mappings installed by useEnglishTexts, so the next test
        // starts without translations.
        juce::LocalisedStrings::setCurrentMappings(nullptr);
    }

    // Inserts a row without touching the disk: the audio file need not exist, which lets tests
    // describe missing files. The transaction is committed before the id is returned.
    static juce::int64 addTrack(MusicRepository& repository, const juce::String& location, int flags,
                                const juce::String& content = {})
    {
        tl::TrackMd track;
        track.title = juce::File(location).getFileNameWithoutExtension();
        track.location = location;
        // The stored size depends on the path's length, so a sum over tracks can be worked out in
        // a test without real audio: a path of 20 characters gives 1020.
        track.file_size = 1000 + location.length();
        track.track_flags = flags;
        track.structured_ct = content;
        ScopedTransaction transaction(repository);
        const auto id = repository.insertTrack(transaction, track);
        transaction.commit();
        return id;
    }

    // The sqlite3 tool's answer on the library's file, once the library's changes are written.
    static std::string query(MusicRepository& repository, const juce::String& path, const std::string& sql)
    {
        repository.flush();
        return sqliteToolQuery(path.toStdString(), sql);
    }
    std::string queryComputer(const std::string& sql) { return query(computer, RepositoryHolder::getComputerMusicDbPath(), sql); }

    static void useEnglishTexts()
    {
        // JUCE takes ownership of the mappings object, so it is not deleted here.
        juce::LocalisedStrings::setCurrentMappings(new juce::LocalisedStrings(
            juce::File(VANTRELLE_TEST_SOURCE_DIR).getSiblingFile("Resources/languages/English.txt"), false));
    }

    // A new, current library on the device, opened by the holder as the device library holder opens it.
    static MusicRepository& openDeviceLibrary()
    {
        // Opening creates the database, and reset closes that handle at once. The holder then
        // opens the finished file by itself.
        DatabaseFile::open(RepositoryHolder::getDeviceMusicDbPath(), MusicRepository::libraryFlags).reset();
        return *RepositoryHolder::getDeviceRepository();
    }

    static juce::File home() { return juce::File::getSpecialLocation(juce::File::userHomeDirectory); }
};

TEST(TrackFileText, ReplaceFileTextSafelyCreatesReplacesAndKeepsTheOldTextOnFailure)
{
    const auto folder = juce::File::getSpecialLocation(juce::File::userHomeDirectory).getChildFile("texts");
    // The folders "texts" and "new" do not exist yet, so the first write has to create them as
    // well as the file.
    const auto file = folder.getChildFile("new/a.str");
    EXPECT_TRUE(replaceFileTextSafely(file, "<first/>"));
    EXPECT_EQ(file.loadFileAsString(), "<first/>");

    EXPECT_TRUE(replaceFileTextSafely(file, "<second/>"));
    EXPECT_EQ(file.loadFileAsString(), "<second/>");
    EXPECT_EQ(file.getParentDirectory().getNumberOfChildFiles(juce::File::findFilesAndDirectories), 1)
        << "nothing is left beside it";

    if (getuid() == 0)
        return; // a read-only folder does not stop root: the next test fails the write another way
    const auto kept = file.getSiblingFile("kept.str");
    kept.replaceWithText("old");
    // Taking away write permission stops new files in the folder, so the text cannot be written
    // beside the old file. The permission is restored right after the call.
    chmod(file.getParentDirectory().getFullPathName().toRawUTF8(), 0555);
    EXPECT_FALSE(replaceFileTextSafely(kept, "new"));
    chmod(file.getParentDirectory().getFullPathName().toRawUTF8(), 0755);
    EXPECT_EQ(kept.loadFileAsString(), "old");
}

TEST(TrackFileText, AFailedWriteLeavesTheOldContent)
{
    // The new text is written beside the file under a longer name: at the longest name the file
    // system takes, that write fails, whoever runs the test.
    const auto folder = juce::File::getSpecialLocation(juce::File::userHomeDirectory).getChildFile("long");
    // 251 letters and the four characters of ".str" make a name of 255, which leaves no room for a
    // longer one.
    const auto file = folder.getChildFile(juce::String::repeatedString("n", 251) + ".str");
    const auto reference = folder.getChildFile("reference");
    ASSERT_TRUE(folder.createDirectory());
    {
        juce::FileOutputStream out(file); // written in place: a replacement would need the longer name
        ASSERT_TRUE(out.openedOk());
        out.writeText("old text", false, false, nullptr);
    }
    // The copy is taken before the failing call and serves as the measure for a byte-by-byte
    // comparison afterwards.
    ASSERT_TRUE(file.copyFileTo(reference));

    EXPECT_FALSE(replaceFileTextSafely(file, "new text"));
    EXPECT_TRUE(runToolQuietly("cmp", {file.getFullPathName().toStdString(), reference.getFullPathName().toStdString()}));
    EXPECT_EQ(folder.getNumberOfChildFiles(juce::File::findFilesAndDirectories), 2) << "nothing is left beside it";
}

// Paths on the device are built from translated texts, so the languages have to agree on them. If
// one differed, a device filled under one language would be searched in another folder under the
// next.
TEST(TrackFileText, EveryLanguageFileGivesTheDevicePathTexts)
{
    const auto languages = juce::File(VANTRELLE_TEST_SOURCE_DIR).getSiblingFile("Resources").getChildFile("languages");
    const auto files = languages.findChildFiles(juce::File::findFiles, false, "*.txt");
    // Without files the loop below would check nothing and the test would pass.
    ASSERT_FALSE(files.isEmpty());
    for (const auto& file : files)
    {
        const juce::LocalisedStrings strings(file, false);
        EXPECT_EQ(strings.translate("path_on_device"), "Music/") << file.getFileName();
        EXPECT_EQ(strings.translate("before_url_device"), "/vrdb_tracks/") << file.getFileName();
    }
}

TEST_F(TrackHelpers, ADeviceTrackFileLiesBelowTheDeviceTrackFolder)
{
    const auto root = mountDevice("stick");
    // The folder name and the location prefix come from the translations; without them, JUCE would
    // hand back the keys themselves and the paths would be wrong.
    useEnglishTexts();
    EXPECT_EQ(getPathOnDevice(), root.getFullPathName() + "/.Vantrelle/Music/");
    // The stored prefix "/vrdb_tracks/" is exchanged for the device's track folder, and the rest,
    // "1/2/abc.mp3", is kept.
    EXPECT_EQ(getDeviceTrackFile("/vrdb_tracks/1/2/abc.mp3"), root.getFullPathName() + "/.Vantrelle/Music/1/2/abc.mp3");
    EXPECT_EQ(getStructuredContentSidecar("/a/b/song.mp3"), "/a/b/song.str");
}

TEST_F(TrackHelpers, TrackStateAnswersFromTheLibraryAndChangesOnlyItsColumn)
{
    // Three cases run through this test: a row whose file exists, a row whose file does not, and
    // an id that has no row.
    const auto audio = home().getChildFile("music/a.mp3");
    audio.create();
    const auto analysed = addTrack(computer, audio.getFullPathName(), trackflags::analysed | trackflags::userEdited);
    const auto missing = addTrack(computer, home().getChildFile("music/gone.mp3").getFullPathName(), 0);
    const juce::int64 absent = 999;

    EXPECT_TRUE(isTrackAnalysed(computer, analysed));
    EXPECT_FALSE(isTrackAnalysed(computer, missing));
    EXPECT_FALSE(isTrackAnalysed(computer, absent));
    EXPECT_TRUE(trackFileExists(computer, analysed));
    EXPECT_FALSE(trackFileExists(computer, missing));
    EXPECT_FALSE(trackFileExists(computer, absent));
    // The sizes come from the rows, not from the disk: each row holds 1000 plus its path length,
    // the empty and the missing file count alike, and the id without a row adds nothing.
    EXPECT_EQ(getTotalFileSize(computer, {analysed, missing, absent}),
              2000 + audio.getFullPathName().length() + home().getChildFile("music/gone.mp3").getFullPathName().length());

    // The first call makes the id and stores it; later calls return the stored one. A track
    // without a row gets an empty string.
    const auto id = getOrCreateGlobalTrackId(computer, analysed);
    const auto stored = queryComputer("SELECT global_id FROM tracks WHERE track_id = " + std::to_string(analysed));
    EXPECT_THAT(stored, testing::MatchesRegex("[0-9a-f]{32}"));
    EXPECT_EQ(id.toStdString(), stored);
    EXPECT_EQ(getOrCreateGlobalTrackId(computer, analysed), id) << "made once";
    EXPECT_NE(getOrCreateGlobalTrackId(computer, missing), id);
    EXPECT_EQ(getOrCreateGlobalTrackId(computer, absent), "");
    EXPECT_EQ(findTrackIdByGlobalId(computer, id), analysed);
    // An id that no row holds gives -1, as opposed to an error.
    EXPECT_EQ(findTrackIdByGlobalId(computer, "0123456789abcdef0123456789abcdef"), -1);

    const auto flagsOf = [&](juce::int64 track) {
        return queryComputer("SELECT track_flags FROM tracks WHERE track_id = " + std::to_string(track));
    };
    // The last argument tells whether the file exists, so false sets the missing bit. The result
    // says whether the row changed, which is why the repeated call gives false.
    EXPECT_TRUE(updateTrackMissingFlag(computer, analysed, false));
    EXPECT_FALSE(updateTrackMissingFlag(computer, analysed, false)) << "the bit is set already";
    // The analysed and user-edited bits make 2 + 16 = 18, and the missing bit adds 8. Clearing it
    // brings back 18, so the other two bits are left alone.
    EXPECT_EQ(flagsOf(analysed), "26");
    EXPECT_TRUE(updateTrackMissingFlag(computer, analysed, true));
    EXPECT_FALSE(updateTrackMissingFlag(computer, analysed, true));
    EXPECT_EQ(flagsOf(analysed), "18");
    EXPECT_FALSE(updateTrackMissingFlag(computer, missing, true)) << "never marked missing";
    EXPECT_FALSE(updateTrackMissingFlag(computer, absent, false));
}

TEST_F(TrackHelpers, ADeviceTrackFileIsLookedForUnderTheDeviceTrackFolder)
{
    mountDevice("stick");
    useEnglishTexts();
    auto& device = openDeviceLibrary();
    const auto present = addTrack(device, "/vrdb_tracks/1/2/abc.mp3", 0);
    const auto gone = addTrack(device, "/vrdb_tracks/1/2/gone.mp3", 0);
    // Both rows have device locations, but just this one gets a file, created where
    // getDeviceTrackFile places it, along with the folders above it.
    juce::File(getDeviceTrackFile("/vrdb_tracks/1/2/abc.mp3")).create();

    EXPECT_TRUE(trackFileExists(device, present));
    EXPECT_FALSE(trackFileExists(device, gone));
    RepositoryHolder::closeDeviceRepository();
}

TEST_F(TrackHelpers, StructuredContentComesFromTheCacheFileOrMovesThereFromTheRow)
{
    const auto location = [&](const char* name) { return home().getChildFile("music").getChildFile(name).getFullPathName(); };
    // The three rows differ in where the content lies: in a cache file, in the row of an analysed
    // track, and in the row of an unanalysed one.
    const auto cached = addTrack(computer, location("cached.mp3"), trackflags::analysed);
    juce::File(getCacheFilePath(0, location("cached.mp3"), 0)).create();
    juce::File(getCacheFilePath(0, location("cached.mp3"), 0)).replaceWithText("<analysis from=\"file\"/>");
    const auto old = addTrack(computer, location("old.mp3"), trackflags::analysed, "<analysis from=\"row\"/>");
    const auto unanalysed = addTrack(computer, location("new.mp3"), 0, "<analysis/>");

    EXPECT_EQ(getStructuredContentFile(computer, cached), "<analysis from=\"file\"/>");
    // The row does hold content here, but the analysed bit is not set, so the content is not
    // handed out.
    EXPECT_EQ(getStructuredContentFile(computer, unanalysed), "");
    EXPECT_EQ(getStructuredContentFile(computer, 999), "");

    // The first read takes the content from the row, writes it to the cache file and empties the
    // column. The next read has to give the same text from the file.
    EXPECT_EQ(getStructuredContentFile(computer, old), "<analysis from=\"row\"/>");
    EXPECT_EQ(juce::File(getCacheFilePath(0, location("old.mp3"), 0)).loadFileAsString(), "<analysis from=\"row\"/>");
    EXPECT_EQ(queryComputer("SELECT length(structured_ct) FROM tracks WHERE track_id = " + std::to_string(old)), "0");
    EXPECT_EQ(getStructuredContentFile(computer, old), "<analysis from=\"row\"/>") << "now from the file";
}

TEST_F(TrackHelpers, RowContentThatIsNotXmlMakesTheTrackUnanalysedKeepingTheUserEditedBit)
{
    const auto location = home().getChildFile("music/broken.mp3").getFullPathName();
    // 26 is 16 + 8 + 2 and 10 is 8 + 2. Dropping the analysed and missing bits leaves 16 for the
    // edited track and 0 for the other.
    const auto edited = addTrack(computer, location, 26, "not xml");
    const auto plain = addTrack(computer, location + ".2", 10, "not xml either");
    // One refresh is expected for each of the two broken tracks, so the view can show that they
    // are no longer analysed.
    EXPECT_CALL(queue, refresh).Times(2);

    EXPECT_EQ(getStructuredContentFile(computer, edited), "");
    EXPECT_EQ(getStructuredContentFile(computer, plain), "");
    EXPECT_EQ(queryComputer("SELECT group_concat(track_flags) FROM tracks"), "16,0");
}

TEST_F(TrackHelpers, OnTheDeviceLibraryTheDeviceRowChangesAndTheComputerTrackWithItsIdStays)
{
    mountDevice("stick");
    auto& device = openDeviceLibrary();
    const auto deviceTrack = addTrack(device, "/vrdb_tracks/1/a.mp3", 26, "not xml");
    const auto computerTrack = addTrack(computer, "/music/a.mp3", 26, "<analysis/>");
    // Both rows are the first in their libraries and so share an id. Were the ids different, a
    // change made in the wrong library could go unnoticed.
    ASSERT_EQ(deviceTrack, computerTrack);

    EXPECT_EQ(getStructuredContentFile(device, deviceTrack), "");
    EXPECT_EQ(query(device, RepositoryHolder::getDeviceMusicDbPath(), "SELECT track_flags FROM tracks"), "16");
    // The computer's row has the same flags and id as the broken one, and must keep both its flags
    // and its content.
    EXPECT_EQ(queryComputer("SELECT track_flags || ' ' || structured_ct FROM tracks"), "26 <analysis/>");
    RepositoryHolder::closeDeviceRepository();
}

TEST_F(TrackHelpers, AnalyseNowAsksOnceWhenTracksAreAnalysedAndQueuesOnlyOnYes)
{
    RecordingMessageBoxes boxes;
    const auto location = [&](int n) { return home().getChildFile("music/" + juce::String(n) + ".mp3").getFullPathName(); };
    const auto edited = addTrack(computer, location(1), 26);
    const auto analysed = addTrack(computer, location(2), 2);
    const auto fresh = addTrack(computer, location(3), 0);
    // The two analysed tracks get cache files of both kinds, so their removal on a yes can be seen
    // later. The fresh track has none.
    for (int n : {1, 2})
        for (int kind : {0, 1})
            juce::File(getCacheFilePath(kind, location(n), 0)).create();

    // An answer of 0 is a no, and neither of the two refused requests may reach the queue.
    EXPECT_CALL(queue, addTracks).Times(0);
    boxes.answers = {0};
    analyseNow(computer, {edited, analysed, fresh});
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].kind, RecordingMessageBoxes::Kind::okCancel);
    EXPECT_EQ(boxes.shown[0].title, juce::translate("reanalyze_already_analyzed_tracks_title"));
    // No language file is loaded in this test, so the message is the bare key. Three tracks select
    // the plural key, a single one the singular key.
    EXPECT_EQ(boxes.shown[0].message, "reanalyze_already_analyzed_tracks_message_multiple");
    EXPECT_EQ(boxes.shown[0].buttons, juce::StringArray("Yes", "No"));
    boxes.answers = {0};
    analyseNow(computer, {analysed});
    EXPECT_EQ(boxes.shown.back().message, "reanalyze_already_analyzed_tracks_message_single");
    // Checks that no call came and removes the ban, so that the next two requests can set
    // expectations of their own.
    testing::Mock::VerifyAndClearExpectations(&queue);

    EXPECT_CALL(queue, addTracks(std::vector<juce::int64>{fresh}));
    analyseNow(computer, {fresh});
    EXPECT_EQ(boxes.shown.size(), 2u) << "nothing analysed: no question";

    // One analysed track is enough to bring up the question, and a yes queues the whole list in
    // its given order, including the fresh track.
    EXPECT_CALL(queue, addTracks(std::vector<juce::int64>{edited, analysed, fresh}));
    boxes.answers = {1};
    analyseNow(computer, {edited, analysed, fresh});
    // No cache file of either kind may remain, since old results would otherwise be taken for the
    // new analysis.
    EXPECT_EQ(runTool("find", {getDataFolderPath(0).toStdString(), getDataFolderPath(1).toStdString(), "-type", "f"}), "");
    // The user-edited bit outlives the new analysis: 26 becomes 16, 2 becomes 0 and the fresh
    // track stays at 0.
    EXPECT_EQ(queryComputer("SELECT group_concat(track_flags) FROM tracks"), "16,0,0");
}

} // namespace
