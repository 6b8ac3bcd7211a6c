/*
 * Tests the helpers that lead from stored mixes and cases to track ids, check whether those tracks
 * are available, fill in clip titles and make a clip for a single track. Each test inserts tracks
 * into a real library first and builds its mixes, cases or clips from the ids it gets back; the id
 * 999 stands for a track that is not there. The fixture's builders and the helpers share one
 * repository, which is deleted after each test.
 */
#include "exchange/helpers/MixTracks.h"
#include "mixmodel/clip/AudioClip.h"
#include "mixmodel/document/MixDocument.h"
#include "musicdb/holders/RepositoryHolder.h"
#include "musicdb/repository/MusicRepository.h"
#include "tests/exchange/support/StoredMix.h"
#include "tests/support/ToolRunner.h"

#include <gtest/gtest.h>

namespace
{
// Stored mixes and cases of the computer library in the test's data folder.
class MixTracks : public ::testing::Test
{
protected:
    MusicRepository& library = *RepositoryHolder::getComputerRepository();

    ~MixTracks() override { RepositoryHolder::deleteInstance(); }

    // Artist and album derive from the title, so "Known" gives "Known artist" and tests can
    // predict them. The location is stored without a look at the disk, which allows tracks that
    // have no file.
    juce::int64 addTrack(const juce::String& title, const juce::String& location)
    {
        tl::TrackMd track;
        track.title = title;
        track.artist = title + " artist";
        track.album = title + " album";
        track.genre = "House";
        track.location = location;
        ScopedTransaction transaction(library);
        const auto id = library.insertTrack(transaction, track);
        transaction.commit();
        return id;
    }

    // A mix whose stored document holds one clip per track id, in that order.
    juce::int64 storeMix(const std::vector<juce::int64>& trackIds)
    {
        MixDocument document("origin");
        for (const auto id : trackIds)
            addClipOfTrack(document, id);
        // The name comes from the current count plus one, so the first mix is "Mix 1" and the next
        // "Mix 2".
        return storeMixDocument(library, document, "Mix " + juce::String(library.getMixCount() + 1));
    }

    juce::int64 storeCase(const std::vector<juce::int64>& trackIds)
    {
        return storeCaseOfTracks(library, "Case " + juce::String(library.getCaseCount() + 1), trackIds);
    }

    // The file is empty, which is enough for a check of existence but not for playing. create()
    // also makes the missing parent folder and leaves an existing file as it is, so repeated calls
    // are fine.
    static juce::String existingFile(const juce::String& name)
    {
        const auto file = juce::File::getSpecialLocation(juce::File::userHomeDirectory).getChildFile("music").getChildFile(name);
        file.create();
        return file.getFullPathName();
    }
};

TEST_F(MixTracks, AStoredMixGivesItsClipsTrackIdsInClipOrderAndABrokenOneNone)
{
    const auto a = addTrack("A", "/music/a.mp3"), b = addTrack("B", "/music/b.mp3"), c = addTrack("C", "/music/c.mp3");
    // The order c, a, b differs from the order of insertion, so ids sorted by the database would
    // not pass.
    EXPECT_EQ(getMixTrackIds(storeMix({c, a, b}), library), std::vector<juce::int64>({c, a, b}));

    tl::MixMd record;
    record.name = "Broken";
    const auto broken = library.insertMix(record);
    {
        const MusicRepository::WriteLock lock(library);
        ScopedTransaction transaction(library);
        // The handle is released at once, ahead of the commit. A content that cannot be read as a
        // document has to give an empty list, not an exception.
        library.createMixContentBlob(lock, transaction, broken, 64).reset(); // zeros: no document
        transaction.commit();
    }
    EXPECT_TRUE(getMixTrackIds(broken, library).empty());
}

TEST_F(MixTracks, MixesAndCasesAreKeptOnlyWhenEveryTrackIsThere)
{
    const auto present = addTrack("Present", existingFile("present.mp3"));
    const auto fileless = addTrack("Fileless", "/music/fileless.mp3");
    const juce::int64 deleted = 999;
    // The second mix names a track that was never inserted. The first is complete for now and
    // loses a track through the deletion below.
    const auto wholeMix = storeMix({present, fileless}), brokenMix = storeMix({present, deleted});
    const auto wholeCase = storeCase({present, fileless}), brokenCase = storeCase({present});
    {
        const MusicRepository::WriteLock lock(library);
        // The deletion takes the track out of both cases: the first keeps the fileless track and
        // the second becomes empty. A mix keeps its clip in the stored document, so there the
        // track is now missing.
        library.deleteTrack(lock, present); // the second case loses its only track
    }
    const auto presentAgain = addTrack("Present", existingFile("present.mp3"));
    const auto onDisk = storeCase({presentAgain});
    EXPECT_EQ(getCaseTrackIds(wholeCase, library), std::vector<juce::int64>({fileless}));

    std::vector<juce::int64> kept;
    EXPECT_FALSE(checkMixTracksAvailable({wholeMix, brokenMix}, kept, library, false));
    EXPECT_TRUE(kept.empty()) << "both mixes lost a track";

    kept.clear();
    // Without the file check a row is enough, so the fileless track passes. The emptied case is
    // kept too, since it has no track that could be missing.
    EXPECT_TRUE(checkCaseTracksAvailable({wholeCase, brokenCase, onDisk}, kept, library, false));
    EXPECT_EQ(kept, std::vector<juce::int64>({wholeCase, brokenCase, onDisk}));
    kept.clear();
    EXPECT_FALSE(checkCaseTracksAvailable({wholeCase, onDisk}, kept, library, true));
    EXPECT_EQ(kept, std::vector<juce::int64>({onDisk})) << "with files checked, the fileless track counts as missing";
}

TEST_F(MixTracks, FuzzyIdsAreFilledOnlyWhereTheTitleIsEmpty)
{
    const auto known = addTrack("Known", "/music/known.mp3");
    MixDocument document("origin");
    auto& empty = addClipOfTrack(document, known);
    auto& named = addClipOfTrack(document, known);
    // A title alone marks the clip as filled in. Its empty artist is then left empty and not
    // completed from the library, as the checks below show.
    named.getGlobalContext().getFuzzyId().setTitle("Named");
    auto& unknown = addClipOfTrack(document, 999);

    fillClipFuzzyIds(document, library, false);

    // The same three clips have to be there in the same order, so filling changes the clips in
    // place and neither drops nor replaces one, not even the one whose track is unknown.
    EXPECT_EQ(collectAudioClips(document), std::vector<AudioClip*>({&empty, &named, &unknown}));
    const auto& filled = empty.getGlobalContext().getFuzzyId();
    EXPECT_EQ(filled.getTitle(), "Known");
    EXPECT_EQ(filled.getArtist(), "Known artist");
    EXPECT_EQ(filled.getAlbum(), "Known album");
    EXPECT_EQ(filled.getGenre(), "House");
    EXPECT_EQ(named.getGlobalContext().getFuzzyId().getTitle(), "Named");
    EXPECT_EQ(named.getGlobalContext().getFuzzyId().getArtist(), "");
    EXPECT_EQ(unknown.getGlobalContext().getFuzzyId().getTitle(), "");
}

TEST_F(MixTracks, AClipForATrackIsPreparedAndNoneForTheEmptyTrackIdOrAMissingFile)
{
    const auto flac = juce::File::getSpecialLocation(juce::File::userHomeDirectory).getChildFile("tone.flac");
    // A real audio file is generated because the clip has to open it; an empty file from
    // existingFile would not do.
    ASSERT_TRUE(runToolQuietly("sox", {"-n", "-r", "44100", "-c", "2", "-b", "16", flac.getFullPathName().toStdString(),
                                       "synth", "1", "sine", "440"}));
    const auto clip = createClipForTrack(addTrack("Tone", flac.getFullPathName()));
    ASSERT_NE(clip, nullptr);
    // The audio source must exist as soon as the clip is returned, without a further call by the
    // user of the clip.
    EXPECT_NE(clip->getRelleAudioSource(), nullptr);


    // -1 is the empty track id and has no row at all, while the next track has a row but no file.
    // Both give null, so a caller has to check the result.
    EXPECT_EQ(createClipForTrack(-1), nullptr);
    EXPECT_EQ(createClipForTrack(addTrack("Gone", "/music/gone.flac")), nullptr);
}
} // namespace
