/*
 * These tests run real files through the import helpers and judge the outcome by what the library
 * stores. The fixture writes a short tagged FLAC, an importer built and destroyed in one block
 * turns it into a row, and the row is then read twice: through the repository by disc id and path,
 * and through SQL on the flushed database file. A second test carries an imported track on to a
 * new analysis, with a mock queue standing at the end of the holder chain. The last test needs no
 * library and asks whether a list of paths holds importable audio.
 */
#include "exchange/helpers/ImportableFiles.h"
#include "exchange/helpers/StructuredContent.h"
#include "exchange/helpers/TrackState.h"
#include "exchange/import/OneTrackImporter.h"
#include "foundation/holders/VantrelleHolder.h"
#include "musicdb/discid/DiscIdDictionary.h"
#include "musicdb/holders/RepositoryHolder.h"
#include "musicdb/records/TrackColumns.h"
#include "musicdb/records/TrackFlags.h"
#include "musicdb/repository/MusicRepository.h"
#include "tests/musicdb/support/SqliteTool.h"
#include "tests/support/FlacFixture.h"
#include "tests/support/LibraryViewMocks.h"
#include "tests/support/RecordingMessageBoxes.h"

#include <gtest/gtest.h>

namespace
{
class OneTrackImport : public ::testing::Test
{
protected:
    const juce::File folder = juce::File::getSpecialLocation(juce::File::userHomeDirectory).getChildFile("import");
    // The repository belongs to RepositoryHolder, so this reference is valid until the destructor
    // deletes the holder. The next test then opens the library through a new holder.
    MusicRepository& library = *RepositoryHolder::getComputerRepository();

    OneTrackImport() { folder.createDirectory(); }
    ~OneTrackImport() override { RepositoryHolder::deleteInstance(); }

    juce::File taggedFlac()
    {
        FlacFixture fixture;
        fixture.seconds = 0.3;
        fixture.flacOptions = {"-T", "TITLE=Imported", "-T", "ARTIST=Someone"};
        return makeFlacFile(folder, fixture);
    }

    // The look-up needs the disc id and the path together and runs under a read lock. A file
    // without a row gives -1.
    juce::int64 findTrack(const juce::File& file)
    {
        const auto path = file.getFullPathName();
        const MusicRepository::ReadLock lock(library);
        return library.findTrackId(lock, DiscIdDictionary::getInstance().getDiscId(path), path);
    }

    std::string query(const std::string& sql)
    {
        // The SQL tool reads the database file itself, so changes still pending in the repository
        // must be written first.
        library.flush();
        return sqliteToolQuery(RepositoryHolder::getComputerMusicDbPath().toStdString(), sql);
    }
};

TEST_F(OneTrackImport, AFileBecomesOneTrackFoundByItsDiscIdAndLocation)
{
    const auto flac = taggedFlac();
    const auto path = flac.getFullPathName().toStdString();
    { OneTrackImporter importer(flac.getFullPathName()); }

    // The importer's block has closed by now, so the import is complete and the look-up needs no
    // waiting.
    const auto id = findTrack(flac);
    EXPECT_GT(id, 0);
    EXPECT_EQ(query("SELECT count(*) FROM tracks"), "1");
    EXPECT_EQ(query("SELECT title || '|' || location || '|' || discid FROM tracks"),
              "Imported|" + path + "|" + DiscIdDictionary::getInstance().getDiscId(flac.getFullPathName()).toStdString());

    { OneTrackImporter again(flac.getFullPathName()); }
    EXPECT_EQ(query("SELECT count(*) FROM tracks"), "1") << "the library holds it already";
    EXPECT_EQ(findTrack(flac), id);

    // A file that is not audio adds no row: the look-up gives -1 and the count stays at 1.
    const auto unknown = folder.getChildFile("notes.xyz");
    unknown.replaceWithText("not audio");
    { OneTrackImporter skipped(unknown.getFullPathName()); }
    EXPECT_EQ(findTrack(unknown), -1);
    EXPECT_EQ(query("SELECT count(*) FROM tracks"), "1");
}

TEST_F(OneTrackImport, AnImportedTrackGivenAGlobalIdAndAnalysedAgainLosesItsAnalysedBit)
{
    testing::NiceMock<MockComputerLibraryHolderComponent> holder;
    testing::NiceMock<MockTrackLibraryComponent> tracks;
    MockTrackAnalyzerQueue queue;
    ON_CALL(holder, getTrackLibraryComponent).WillByDefault(testing::Return(&tracks));
    ON_CALL(tracks, getTrackAnalyzerQueue).WillByDefault(testing::Return(&queue));
    // The mocks are registered before analyseNow runs, because it reaches the queue from this
    // holder through the track library.
    VantrelleHolder::getInstance()->setComputerLibraryHolderComponent(&holder);
    RecordingMessageBoxes boxes;
    boxes.answers = {1};

    const auto flac = taggedFlac();
    { OneTrackImporter importer(flac.getFullPathName()); }
    const auto id = findTrack(flac);
    {
        // The temporary read lock ends with this statement, after the record has been copied, so
        // it is no longer held when the write lock is taken below.
        auto record = *library.getTrack(MusicRepository::ReadLock(library), id, false);
        record.track_flags = trackflags::analysed;
        const MusicRepository::WriteLock lock(library);
        library.updateTrack(lock, id, record, trackColumnBit(TrackColumn::track_flags), false);
    }
    const auto globalId = getOrCreateGlobalTrackId(library, id);
    // The expectation must stand before analyseNow is called. It asks for exactly one call,
    // carrying just this id.
    EXPECT_CALL(queue, addTracks(std::vector<juce::int64>{id}));
    analyseNow(library, {id});

    EXPECT_THAT(query("SELECT global_id || ' ' || track_flags FROM tracks"),
                testing::MatchesRegex("[0-9a-f]{32} 0"));
    // The global id was made before the new analysis and must survive it, although the flags in
    // the same row are cleared.
    EXPECT_EQ(query("SELECT global_id FROM tracks"), globalId.toStdString());
    // The mocks are locals of this test, so the longer-lived holder must let go of them before
    // they are destroyed.
    VantrelleHolder::getInstance()->setComputerLibraryHolderComponent(nullptr);
}
} // namespace

namespace
{
TEST(ImportableFiles, AnAudioFileDeepInAFolderCountsOnlyWhenFoldersAreSearched)
{
    const auto root = juce::File::getSpecialLocation(juce::File::userHomeDirectory).getChildFile("drop");
    const auto deep = root.getChildFile("one/two/three/song.mp3");
    deep.create();
    const auto notes = root.getChildFile("notes.xyz");
    notes.create();

    // The first path is no audio file, yet the search goes on to the folder and finds the song
    // three levels down. With false, the same list fails, since a folder itself does not count.
    EXPECT_TRUE(containsImportableAudioFiles(juce::StringArray(notes.getFullPathName(), root.getFullPathName()), true));
    EXPECT_FALSE(containsImportableAudioFiles(juce::StringArray(notes.getFullPathName(), root.getFullPathName()), false));
    EXPECT_TRUE(containsImportableAudioFiles(juce::StringArray(deep.getFullPathName()), false));
    EXPECT_FALSE(containsImportableAudioFiles(juce::StringArray(notes.getFullPathName()), true));
}
} // namespace
