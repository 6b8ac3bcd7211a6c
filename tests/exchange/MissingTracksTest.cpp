// Locating and relocating moved track files with scripted dialogs and choosers, on the computer
// library of the test's data folder, checked with find and sqlite3.
#include "exchange/helpers/MixTracks.h"
#include "exchange/trackops/FileRelocator.h"
#include "exchange/trackops/MissingTrackDialog.h"
#include "exchange/trackops/MissingTracks.h"
#include "foundation/files/CacheFiles.h"
#include "foundation/files/DataFolders.h"
#include "foundation/holders/VantrelleHolder.h"
#include "mixmodel/clip/AudioClip.h"
#include "mixmodel/document/MixDocument.h"
#include "musicdb/discid/DiscIdDictionary.h"
#include "musicdb/holders/RepositoryHolder.h"
#include "tests/exchange/support/FreshComputerLibrary.h"
#include "tests/musicdb/support/SqliteTool.h"
#include "tests/support/LibraryViewMocks.h"
#include "tests/support/RecordingMessageBoxes.h"
#include "tests/support/ToolRunner.h"

#include <stdexcept>

namespace
{
using Kind = RecordingMessageBoxes::Kind;

// Stands for agreeing to locate the track in the missing-track dialog. The next answer in the
// queue then has to be the chooser's.
DialogScript yes()
{
    return DialogScript().press(1);
}
// Leaves this track unresolved and goes on to the next missing one.
DialogScript skip()
{
    return DialogScript().press(MissingTrackDialog::skipButton);
}
// Ends the questions for the whole list, not just for the current track.
DialogScript no()
{
    return DialogScript().press(2);
}
// The relocation's progress dialog: it closes once its job has ended.
DialogScript progressDialog()
{
    // It presses nothing but still takes a place in the queue of answers, so a test that relocates
    // has to list it after the chosen file.
    return DialogScript();
}

// Runs the locating code against a real computer library in a fresh folder, with the track view
// replaced by a mock. Members are initialised in the order they stand in, so fresh has to come
// before library and home, which depend on it. A track counts as missing when its row exists
// without a file, so tests combine addTrack and makeFile to choose which ones are.
class MissingTracks : public testing::Test
{
protected:
    FreshComputerLibrary fresh;
    testing::NiceMock<MockComputerLibraryHolderComponent> computerHolder;
    testing::NiceMock<MockTrackLibraryComponent> trackView;
    MusicRepository& library = *RepositoryHolder::getComputerRepository();
    const juce::File home = fresh.folder;

    MissingTracks()
    {
        // A default without an expectation: code under test can reach the track view through the
        // holder in each test, and a test adds expectations just where the calls matter.
        ON_CALL(computerHolder, getTrackLibraryComponent).WillByDefault(testing::Return(&trackView));
        VantrelleHolder::getInstance()->setComputerLibraryHolderComponent(&computerHolder);
    }
    // The holder singleton outlives the fixture, so it must give up the pointer while the mock
    // still exists; members are destroyed after this body. Deleting the repository ends the use of
    // the library reference.
    ~MissingTracks() override
    {
        VantrelleHolder::getInstance()->setComputerLibraryHolderComponent(nullptr);
        RepositoryHolder::deleteInstance();
    }

    // Inserts a row but creates no file, so the track is missing until makeFile is called for the
    // same path. The title is the file name: "music/gone1.mp3" gives "gone1.mp3". The size is kept
    // because a chosen file is compared with it, and its default equals that of makeFile.
    juce::int64 addTrack(const juce::String& relativePath, int fileSize = 3000)
    {
        tl::TrackMd track;
        track.title = relativePath.fromLastOccurrenceOf("/", false, false);
        track.artist = "Artist";
        track.album = "Album";
        track.location = path(relativePath);
        track.file_size = fileSize;
        ScopedTransaction transaction(library);
        const auto id = library.insertTrack(transaction, track);
        transaction.commit();
        return id;
    }

    juce::String path(const juce::String& relativePath) const { return home.getChildFile(relativePath).getFullPathName(); }

    // The content is zeros. That is enough for checks of existence, extension and size, but such a
    // file does not open as audio.
    juce::File makeFile(const juce::String& relativePath, int size = 3000) const
    {
        const auto file = home.getChildFile(relativePath);
        file.getParentDirectory().createDirectory();
        juce::MemoryBlock bytes(size_t(size), true);
        EXPECT_TRUE(file.replaceWithData(bytes.getData(), bytes.getSize()));
        return file;
    }

    std::string query(const std::string& sql)
    {
        // sqlite3 reads the database file from outside, so changes still held by the library have
        // to be written first.
        library.flush();
        return sqliteToolQuery(RepositoryHolder::getComputerMusicDbPath().toStdString(), sql);
    }

    // Gives a row such as "path|disc id|0". Bit 8 of track_flags is the missing mark, so the last
    // part is 8 for a missing track and 0 otherwise.
    std::string rowOf(juce::int64 id)
    {
        return query("SELECT location || '|' || discid || '|' || (track_flags & 8) FROM tracks WHERE track_id = "
                     + std::to_string(id));
    }

    // Every cache file in the data folders, sorted.
    static std::string cacheFiles()
    {
        auto files = juce::StringArray::fromLines(
            runTool("find", {getDataFolderPath(0).toStdString(), getDataFolderPath(1).toStdString(), "-type", "f"}));
        // The output of find ends with a line break, which can leave an empty entry. The sort is
        // case sensitive, as in expectedCacheFiles, so that both lists can be compared as one
        // string.
        files.removeEmptyStrings();
        files.sort(false);
        return files.joinIntoString(" ").toStdString();
    }

    // Writes one cache file of each kind, 0 and 1, for a track location, so a relocation has
    // something to move along.
    static void makeCacheFiles(const juce::String& location, int size)
    {
        for (int kind : {0, 1})
        {
            const juce::File file(getCacheFilePath(kind, location, size));
            file.getParentDirectory().createDirectory();
            ASSERT_TRUE(file.replaceWithText("cache " + juce::String(kind)));
        }
    }

    // Builds the same text as cacheFiles for the given locations, with both kinds for each. Since
    // cacheFiles lists everything it finds, a comparison also fails on a file left at an old
    // place.
    static std::string expectedCacheFiles(const std::vector<juce::String>& locations)
    {
        juce::StringArray files;
        for (const auto& location : locations)
            for (int kind : {0, 1})
                files.add(getCacheFilePath(kind, location, 0));
        files.sort(false);
        return files.joinIntoString(" ").toStdString();
    }

    // Reduces the recorded boxes to their kinds, so that the course of a whole conversation can be
    // compared at once.
    static std::vector<Kind> kindsOf(const RecordingMessageBoxes& boxes)
    {
        std::vector<Kind> kinds;
        for (const auto& shown : boxes.shown)
            kinds.push_back(shown.kind);
        return kinds;
    }

    // The id is looked up by path alone, so a relocated track is expected to carry the disc id
    // that belongs to its new path.
    static std::string discIdOf(const juce::String& path)
    {
        return DiscIdDictionary::getInstance().getDiscId(path).toStdString();
    }
};

TEST(FileRelocatorTail, TheCommonTailIsMadeOfWholePathComponents)
{
    // The result is an index into the first path. Here "Music/A/x.mp3" is shared and starts at 3.
    // In the next line "BackupMusic" merely ends in "Music", so the tail shrinks to "A/x.mp3" at
    // 9.
    EXPECT_EQ(findCommonTailStart("/m/Music/A/x.mp3", "/b/Backup/Music/A/x.mp3"), 3);
    EXPECT_EQ(findCommonTailStart("/m/Music/A/x.mp3", "/b/BackupMusic/A/x.mp3"), 9) << "not inside a folder name";
    EXPECT_EQ(findCommonTailStart("/m/A/x.mp3", "/b/m/A/x.mp3"), 1);
    // 10 is the length of the first path, which means that nothing is shared.
    EXPECT_EQ(findCommonTailStart("/m/A/x.mp3", "/m/A/y.mp3"), 10) << "file names differ";
    EXPECT_EQ(findCommonTailStart("/m/A/x.mp3", "/m/a/x.mp3"), 5) << "case matters";
}

TEST_F(MissingTracks, AChosenFileMustHaveTheTracksExtensionAndASizeWithin2000Bytes)
{
    RecordingMessageBoxes boxes;
    const auto track = addTrack("old/song.mp3", 5000);
    // The track is 5000 bytes long, so 7001 is just over the limit while the 7000 of the fitting
    // file is exactly on it and still accepted.
    const auto tooBig = makeFile("new/too big.mp3", 7001);
    const auto otherType = makeFile("new/song.wav", 5000);
    const auto fits = makeFile("new/song.mp3", 7000);
    // The queue feeds four choosers in turn. The wrong size and the wrong type each bring a
    // message and then a new chooser, whereas a file that does not exist brings the chooser back
    // without one.
    boxes.answers = {tooBig, otherType, home.getChildFile("new/not there.mp3"), fits};

    std::map<juce::int64, juce::String> chosen;
    EXPECT_TRUE(locateLibraryTracks({track}, chosen));

    EXPECT_EQ(chosen, (std::map<juce::int64, juce::String>{{track, fits.getFullPathName()}}));
    EXPECT_EQ(kindsOf(boxes), (std::vector<Kind>{Kind::openFile, Kind::message, Kind::openFile, Kind::message,
                                                  Kind::openFile, Kind::openFile}));
    EXPECT_EQ(boxes.shown[0].title, "locate_track_title: track_title: song.mp3, \ntrack_artist: Artist, track_album: Album");
    EXPECT_EQ(boxes.shown[1].title, "locate_not_same_file_size_title");
    EXPECT_EQ(boxes.shown[3].title, "locate_not_same_file_type_title");

    // An empty queue stands for a cancelled chooser: the answer is false and no path is recorded.
    boxes.answers = {};
    chosen.clear();
    EXPECT_FALSE(locateLibraryTracks({track}, chosen)) << "a cancelled chooser";
    EXPECT_TRUE(chosen.empty());
}

TEST_F(MissingTracks, SkipGoesOnNoStopsAskingAndRemoveFailedDropsTheUnresolved)
{
    makeFile("music/here.mp3");
    const auto here = addTrack("music/here.mp3");
    const auto gone1 = addTrack("music/gone1.mp3");
    const auto gone2 = addTrack("music/gone2.mp3");
    struct Case
    {
        const char* name;
        std::deque<RecordingMessageBoxes::Answer> answers;
        bool removeFailed;
        std::vector<juce::int64> left;
        size_t dialogs;
    };
    // Without removeFailed the skipped tracks stay in the list; with it just the existing one is
    // left. "No" empties the list, the existing track included, and the second missing track is
    // not asked about. In the last case the cancelled chooser leaves gone1 unresolved and the
    // questions go on with gone2, which makes two dialogs.
    const std::vector<Case> cases{
        {"skip both", {skip(), skip()}, false, {here, gone1, gone2}, 2},
        {"skip both, remove failed", {skip(), skip()}, true, {here}, 2},
        {"no", {no()}, false, {}, 1},
        {"yes with a cancelled chooser, then skip", {yes(), juce::File(), skip()}, true, {here}, 2},
    };
    for (const auto& c : cases)
    {
        RecordingMessageBoxes boxes;
        boxes.answers = c.answers;
        std::vector<juce::int64> ids{here, gone1, gone2};
        EXPECT_FALSE(locateMissingTracks(library, ids, false, c.removeFailed)) << c.name;
        EXPECT_EQ(ids, c.left) << c.name;
        EXPECT_EQ(std::count_if(boxes.shown.begin(), boxes.shown.end(), [](const auto& s) { return s.kind == Kind::dialog; }),
                  c.dialogs) << c.name;
        // Answers left over would mean that fewer questions were asked than the case describes.
        EXPECT_TRUE(boxes.answers.empty()) << c.name;
    }
    RecordingMessageBoxes boxes;
    boxes.answers = {skip()};
    std::vector<juce::int64> ids{gone1};
    locateMissingTracks(library, ids, false, false);
    EXPECT_EQ(boxes.shown[0].message, "IDD_FILE_MISSING_DIALOG");
    EXPECT_EQ(boxes.shown[0].title, "locate_track_when_opened_title");
    EXPECT_EQ(boxes.lastDialogControls[MissingTrackDialog::messageText].text,
              "audio_file_does_not_exist_1" + path("music/gone1.mp3") + "audio_file_does_not_exist_2_locate");
    // Skipping a track does not spare it the missing mark: both absent tracks carry it in the
    // database, and the existing one does not.
    EXPECT_EQ(query("SELECT group_concat(track_flags & 8) FROM tracks ORDER BY track_id"), "0,8,8");
}

TEST_F(MissingTracks, AChangedMissingMarkIsWrittenAndTheViewRefreshedAlsoWhenAnExceptionLeaves)
{
    // The "yes" leads to the chooser, whose exception then leaves through locateMissingTracks. By
    // that time the track is already marked as missing, and this change has to survive.
    class ThrowingChooser : public RecordingMessageBoxes
    {
    public:
        juce::File chooseFileToOpen(const juce::String&, const juce::File&, const juce::String&) override
        {
            throw std::runtime_error("chooser failed");
        }
    } boxes;
    const auto gone = addTrack("music/gone.mp3");
    boxes.answers = {yes()};
    EXPECT_CALL(trackView, refresh).Times(1);

    std::vector<juce::int64> ids{gone};
    EXPECT_THROW(locateMissingTracks(library, ids, false, false), std::runtime_error);

    // Goes to sqlite3 directly, because query() would flush the library itself and so hide a flush
    // that did not happen.
    EXPECT_EQ(sqliteToolQuery(RepositoryHolder::getComputerMusicDbPath().toStdString(),
                              "SELECT track_flags FROM tracks"), "8") << "flushed on the way out";
}

TEST_F(MissingTracks, ATrackWhoseNewFileDoesNotOpenWarnsWhenTryingToOpen)
{
    RecordingMessageBoxes boxes;
    const auto gone = addTrack("music/broken.flac");
    const auto broken = makeFile("moved/broken.flac");
    boxes.answers = {yes(), broken, progressDialog()};

    std::vector<juce::int64> ids{gone};
    // The third argument asks for the track to be opened as well. The zero-filled file passes the
    // size and type checks and is relocated, but it cannot be opened, so the answer is false while
    // the row holds the new path and no missing mark.
    EXPECT_FALSE(locateMissingTracks(library, ids, true, true));

    EXPECT_EQ(boxes.shown.back().kind, Kind::message);
    EXPECT_EQ(boxes.shown.back().title, "opened_file_broken_track_title");
    EXPECT_EQ(boxes.shown.back().message, "opened_file_broken_track_message");
    EXPECT_EQ(ids, std::vector<juce::int64>{gone}) << "relocated, so not a failed track";
    EXPECT_EQ(rowOf(gone), broken.getFullPathName().toStdString() + "|" + discIdOf(broken.getFullPathName()) + "|0");
}

TEST_F(MissingTracks, RelocatingWithTheBoxTickedTakesTheMissingNeighboursUnderTheOldFolderAlong)
{
    RecordingMessageBoxes boxes;
    // Choosing b/Backup/Music/A/x.mp3 for m/Music/A/x.mp3 leaves "Music/A/x.mp3" as the common
    // tail, so "m/" is replaced by "b/Backup/" for other missing tracks. That finds y and also z
    // in b/Backup/Other. w stays because its old file still exists, and v stays because there is
    // no file for it at the new place.
    const auto x = addTrack("m/Music/A/x.mp3");
    const auto y = addTrack("m/Music/A/y.mp3");
    const auto z = addTrack("m/Other/z.mp3");
    const auto stays = addTrack("m/Music/A/w.mp3");
    const auto unmatched = addTrack("m/Music/A/v.mp3");
    makeFile("m/Music/A/w.mp3");
    for (const auto* moved : {"b/Backup/Music/A/x.mp3", "b/Backup/Music/A/y.mp3", "b/Backup/Other/z.mp3", "b/Backup/Music/A/w.mp3"})
        makeFile(moved);
    // Cache files are made for x and z alone, one track located by hand and one taken along, so
    // the final comparison covers both ways.
    makeCacheFiles(path("m/Music/A/x.mp3"), 3000);
    makeCacheFiles(path("m/Other/z.mp3"), 3000);
    boxes.answers = {yes(), home.getChildFile("b/Backup/Music/A/x.mp3"), progressDialog()};
    EXPECT_CALL(trackView, refresh).Times(testing::AtLeast(1));

    std::vector<juce::int64> ids{x};
    EXPECT_TRUE(locateMissingTracks(library, ids, false, false));

    for (const auto& [id, location] : std::vector<std::pair<juce::int64, const char*>>{
             {x, "b/Backup/Music/A/x.mp3"}, {y, "b/Backup/Music/A/y.mp3"}, {z, "b/Backup/Other/z.mp3"}})
        EXPECT_EQ(rowOf(id), path(location).toStdString() + "|" + discIdOf(path(location)) + "|0") << location;
    EXPECT_EQ(query("SELECT location FROM tracks WHERE track_id = " + std::to_string(stays)), path("m/Music/A/w.mp3").toStdString());
    EXPECT_EQ(query("SELECT location FROM tracks WHERE track_id = " + std::to_string(unmatched)), path("m/Music/A/v.mp3").toStdString());
    // The whole list is compared, so the cache files must be at the new paths and none may remain
    // at the old ones.
    EXPECT_EQ(cacheFiles(), expectedCacheFiles({path("b/Backup/Music/A/x.mp3"), path("b/Backup/Other/z.mp3")}));
}

TEST_F(MissingTracks, ChoosingAFileOfAnotherNameRelocatesThatTrackAlone)
{
    RecordingMessageBoxes boxes;
    const auto x = addTrack("m/Music/A/x.mp3");
    const auto y = addTrack("m/Music/A/y.mp3");
    makeFile("b/Music/A/y.mp3");
    // The names x.mp3 and renamed.mp3 share no tail, so no pair of old and new folders can be
    // derived. y therefore keeps its location although b/Music/A/y.mp3 exists.
    const auto renamed = makeFile("b/Music/A/renamed.mp3");
    boxes.answers = {yes(), renamed, progressDialog()};

    std::vector<juce::int64> ids{x};
    EXPECT_TRUE(locateMissingTracks(library, ids, false, false));

    EXPECT_EQ(rowOf(x), renamed.getFullPathName().toStdString() + "|" + discIdOf(renamed.getFullPathName()) + "|0");
    EXPECT_EQ(query("SELECT location FROM tracks WHERE track_id = " + std::to_string(y)), path("m/Music/A/y.mp3").toStdString());
}

// Adds a mix document whose clips point at library tracks. The function under test answers 1 when
// nothing is missing, 2 when the missing files were located, and 0 when something remains missing.
class MissingMixTracks : public MissingTracks
{
protected:
    MixDocument document{"origin"};

    // A trackId of -1, or one without a row, makes a clip that no library track backs. Such a clip
    // is located by its file path and title instead.
    AudioClip& addClip(juce::int64 trackId, const juce::String& filePath = {}, const juce::String& title = {})
    {
        auto* clip = new AudioClip("Clip");
        clip->getLocalContext().setLibraryId(trackId);
        clip->setFilePath(filePath);
        clip->getGlobalContext().getFuzzyId().setTitle(title);
        document.getTracks().addProcess(clip);
        return *clip;
    }
};

TEST_F(MissingMixTracks, NothingMissingAnswersOneAndQuietWithSomethingMissingAnswersZeroAskingNothing)
{
    RecordingMessageBoxes boxes;
    makeFile("music/here.mp3");
    addClip(addTrack("music/here.mp3"));
    EXPECT_EQ(locateMissingMixTracks(document, false), 1);

    addClip(addTrack("music/gone.mp3"));
    // Being quiet suppresses the questions but not the bookkeeping: the missing mark is still
    // written, as the 8 for the second track shows.
    EXPECT_EQ(locateMissingMixTracks(document, true), 0);
    EXPECT_TRUE(boxes.shown.empty());
    EXPECT_EQ(query("SELECT group_concat(track_flags & 8) FROM tracks ORDER BY track_id"), "0,8");

    // With no answers queued the question counts as declined, so it is the one box shown and no
    // dialog for a single track follows.
    EXPECT_EQ(locateMissingMixTracks(document, false), 0) << "the question declined";
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].kind, Kind::okCancel);
    EXPECT_EQ(boxes.shown[0].title, "mix_open_locate_missing_track_title");
}

TEST_F(MissingMixTracks, TwoClipsOnOneMissingFileAskForItOnceAndFollowItsNewPlace)
{
    RecordingMessageBoxes boxes;
    const auto gone = addTrack("music/gone.mp3");
    auto& first = addClip(gone, path("music/gone.mp3"));
    auto& second = addClip(gone, path("music/gone.mp3"));
    const auto moved = makeFile("moved/gone.mp3");
    // The 1 accepts the opening question. One dialog, one chooser and one progress dialog then
    // serve both clips, since they share the track, and both must end up with the new path.
    boxes.answers = {1, yes(), moved, progressDialog()};

    EXPECT_EQ(locateMissingMixTracks(document, false), 2);

    EXPECT_EQ(kindsOf(boxes), (std::vector<Kind>{Kind::okCancel, Kind::dialog, Kind::openFile, Kind::dialog}));
    EXPECT_EQ(first.getFilePath(), moved.getFullPathName());
    EXPECT_EQ(second.getFilePath(), moved.getFullPathName());
}

TEST_F(MissingMixTracks, ClipsWithoutALibraryTrackGetTheImportedTracksOfTheChosenFiles)
{
    RecordingMessageBoxes boxes;
    // -1 and 999 both lead to no library row. The first two clips name the same file, so one
    // question settles both, while the third needs its own.
    auto& first = addClip(-1, "/elsewhere/u.mp3", "U");
    auto& second = addClip(999, "/elsewhere/u.mp3", "U");
    auto& other = addClip(-1, "/elsewhere/v.mp3", "V");
    const auto u = makeFile("found/u.mp3");
    const auto v = makeFile("found/v.mp3");
    // The wav file is refused because the clip's file is an mp3, and the chooser opens again for
    // the same clip before the third clip has its turn.
    boxes.answers = {1, makeFile("found/u.wav"), u, v};
    juce::StringArray imported;
    // The track view is a mock and imports nothing, so this action inserts the rows itself.
    // Without them the clips would have no library ids to take on. The files must arrive in one
    // call, with u.mp3 listed once for its two clips.
    EXPECT_CALL(trackView, importFilesAndWait).WillOnce([&](const juce::StringArray& files, bool recursive) {
        EXPECT_FALSE(recursive);
        imported = files;
        for (const auto& file : files)
        {
            tl::TrackMd track;
            track.location = file;
            track.discid = DiscIdDictionary::getInstance().getDiscId(file);
            // Imported rows start with the missing mark set on purpose, so that the last check can
            // show it being cleared.
            track.track_flags = 8;
            ScopedTransaction transaction(library);
            library.insertTrack(transaction, track);
            transaction.commit();
        }
    });

    EXPECT_EQ(locateMissingMixTracks(document, false), 2);

    EXPECT_EQ(imported, juce::StringArray(u.getFullPathName(), v.getFullPathName()));
    EXPECT_EQ(boxes.shown[1].title, "locate_track_title U");
    EXPECT_EQ(boxes.shown[2].title, "locate_not_same_file_type_title");
    const auto idOf = [&](const juce::File& file) {
        // std::stoll throws on an empty result, so a file without a row ends the test there
        // instead of giving a wrong id.
        return std::stoll(query("SELECT track_id FROM tracks WHERE location = '" + file.getFullPathName().toStdString() + "'"));
    };
    EXPECT_EQ(first.getLocalContext().getLibraryId(), idOf(u));
    EXPECT_EQ(second.getLocalContext().getLibraryId(), idOf(u));
    EXPECT_EQ(other.getLocalContext().getLibraryId(), idOf(v));
    EXPECT_EQ(first.getFilePath(), u.getFullPathName());
    EXPECT_EQ(query("SELECT group_concat(track_flags) FROM tracks"), "0,0") << "the missing marks cleared";
}

TEST_F(MissingTracks, AMovedTrackIsFoundLocatedAndPlaysFromItsNewPlaceWithItsCacheFiles)
{
    RecordingMessageBoxes boxes;
    const auto original = home.getChildFile("music/tone.flac");
    original.getParentDirectory().createDirectory();
    // A real tone is needed here, one second at 440 Hz, because this test opens the track after
    // the move and a zero-filled file would fail.
    ASSERT_TRUE(runToolQuietly("sox", {"-n", "-r", "44100", "-c", "2", "-b", "16", original.getFullPathName().toStdString(),
                                       "synth", "1", "sine", "440"}));
    // The row carries the real file size, so the moved file passes the size check.
    const auto id = addTrack("music/tone.flac", int(original.getSize()));
    makeCacheFiles(original.getFullPathName(), 0);
    const auto moved = home.getChildFile("moved/tone.flac");
    moved.getParentDirectory().createDirectory();
    ASSERT_TRUE(original.moveFileTo(moved));
    boxes.answers = {yes(), moved, progressDialog()};

    std::vector<juce::int64> ids{id};
    EXPECT_TRUE(locateMissingTracks(library, ids, true, false));

    // A clip can be made just when the row leads to a file that opens, so this proves that the new
    // location is usable and not merely stored.
    EXPECT_NE(createClipForTrack(id), nullptr);
    EXPECT_EQ(cacheFiles(), expectedCacheFiles({moved.getFullPathName()}));
    EXPECT_EQ(query("SELECT location FROM tracks"), moved.getFullPathName().toStdString());
}
} // namespace
