// Mixes and cases copied both ways between the computer library and a device volume of the test's
// own, with scripted boxes and choosers; judged with sqlite3, the stored documents and cmp.
#include "exchange/helpers/TrackState.h"
#include "mixmodel/transitions/TransitionAudioProcess.h"
#include "tests/exchange/sync/LibrarySyncFixture.h"
#include "tests/support/RecordingMessageBoxes.h"

#include <gmock/gmock.h>

namespace
{
// Every test here starts from three analysed computer tracks, starts a copy of mixes or cases
// through the syncer, and lets messages run until the synchronisation is idle. Questions come up
// inside the starting call, so the answers are scripted before it and a cancelled question shows
// as its false result. Results are then read from the device or computer database and from the
// stored documents. Tracks on the two sides are paired by global id, since their row ids are
// independent.
class MixSync : public LibrarySyncFixture
{
protected:
    // Answers are taken in the order the boxes ask for them: for yes/no/cancel 1 is yes, 2 is no
    // and 0 is cancel, and for a file chooser the answer is the file. What was shown piles up
    // until a test clears it.
    RecordingMessageBoxes boxes;
    // Runs after the base constructor, which opens the computer library these rows go into. The
    // sines are 400, 500 and 600 Hz, so the three files differ and a byte comparison can tell them
    // apart.
    std::vector<juce::int64> tracks = addAnalysedTracks(3);

    // Goes from computer id to global id to device id and keeps the order given, so results can be
    // compared position by position. Call it after the tracks were copied, as the device rows have
    // to exist by then.
    std::vector<juce::int64> deviceIdsOf(const std::vector<juce::int64>& computerTracks)
    {
        std::vector<juce::int64> ids;
        for (const auto id : computerTracks)
            ids.push_back(findTrackIdByGlobalId(*device, getOrCreateGlobalTrackId(*computer, id)));
        return ids;
    }

    // Puts the tracks on the device in a run of its own, which adds one tab to the pool. A failed
    // assertion in here leaves this helper, not the calling test.
    void copyTracksFirst()
    {
        ASSERT_TRUE(syncer.syncTracks(tracks));
        waitUntilIdle();
    }

    // The names of the device's mixes with their first clip's library id, in id order.
    std::string deviceMixes() { return deviceQuery("SELECT name FROM mixes ORDER BY mix_id"); }

    static std::string idsText(const std::vector<juce::int64>& ids)
    {
        std::string text;
        for (const auto id : ids)
            text += std::to_string(id) + " ";
        return text;
    }
};

TEST_F(MixSync, AMixGoesToTheDeviceWithItsTracksAndItsClipsPointAtTheDeviceCopies)
{
    const auto mix = storeMix(*computer, "Set", tracks);
    {
        const MusicRepository::WriteLock lock(*computer);
        ScopedTransaction transaction(*computer);
        // The first track alone is given a row here, with cue point 1234. The device rows expected
        // below are 0:1234, 1:0 and 2:0, so a stored cue travels with the mix and the other two
        // tracks carry 0.
        computer->insertMixTrack(lock, transaction, mix, tracks[0], 0, 1234);
        transaction.commit();
    }

    // The tracks were not copied beforehand: they are handed over with the mix and reach the
    // device in the same run.
    ASSERT_TRUE(syncer.syncMixes(true, {mix}, tracks));
    waitUntilIdle();

    EXPECT_TRUE(boxes.shown.empty());
    EXPECT_EQ(deviceMixes(), "Set");
    const auto deviceMix = std::stoll(deviceQuery("SELECT mix_id FROM mixes"));
    const auto deviceTracks = deviceIdsOf(tracks);
    EXPECT_EQ(getMixTrackIds(deviceMix, *device), deviceTracks);
    EXPECT_EQ(deviceQuery("SELECT track_id || ':' || track_index || ':' || cue_point FROM mixtracks ORDER BY track_index"),
              std::to_string(deviceTracks[0]) + ":0:1234\n" + std::to_string(deviceTracks[1]) + ":1:0\n"
                  + std::to_string(deviceTracks[2]) + ":2:0");
    const auto clips = clipsOf(*device, deviceMix);
    ASSERT_EQ(clips.size(), 3u);
    for (size_t index = 0; index < clips.size(); ++index)
    {
        const auto location = deviceQuery("SELECT location FROM tracks WHERE track_id = " + std::to_string(deviceTracks[index]));
        // A device clip carries the location as the tracks table has it, which getDeviceTrackFile
        // turns into a file that can be opened.
        EXPECT_EQ(clips[index], std::to_string(deviceTracks[index]) + "|" + location);
        const juce::File copy(getDeviceTrackFile(location));
        EXPECT_TRUE(copy.existsAsFile());
        EXPECT_TRUE(sameBytes(copy, fresh.folder.getChildFile("music/track" + juce::String(int(index) + 1) + ".wav")));
    }

    // Deleted on the computer and copied back, it points at the computer tracks again.
    {
        // The block gives the write lock back before the next run, which has to write to this same
        // library. The tracks themselves stay, so their ids remain valid for the comparison below.
        const MusicRepository::WriteLock lock(*computer);
        computer->deleteMix(lock, mix);
    }
    ASSERT_TRUE(syncer.syncMixes(false, {deviceMix}, {}));
    waitUntilIdle();
    EXPECT_TRUE(boxes.shown.empty()) << "every track is on the computer";
    const auto back = std::stoll(computerQuery("SELECT mix_id FROM mixes WHERE name = 'Set'"));
    EXPECT_EQ(getMixTrackIds(back, *computer), tracks);
    const auto backClips = clipsOf(*computer, back);
    ASSERT_EQ(backClips.size(), 3u);
    // Back on the computer the clips name the original files by full path, not the device
    // locations they had in between.
    for (size_t index = 0; index < backClips.size(); ++index)
        EXPECT_EQ(backClips[index], std::to_string(tracks[index]) + "|"
                                        + fresh.folder.getChildFile("music/track" + juce::String(int(index) + 1) + ".wav")
                                              .getFullPathName()
                                              .toStdString());
}

TEST_F(MixSync, SameNamedDeviceMixesAreKeptReplacedOrTheRequestDroppedAsTheUserAnswers)
{
    copyTracksFirst();
    const auto deviceTracks = deviceIdsOf(tracks);
    const auto oldA = storeMix(*device, "A", {deviceTracks[0]});
    storeMix(*device, "B", {deviceTracks[0]});
    // The old device mixes hold the first track while the new A holds the second and the new B the
    // third, so the track list of a mix tells whether the old or the new one is there.
    const auto a = storeMix(*computer, "A", {tracks[1]}), b = storeMix(*computer, "B", {tracks[2]});

    // Yes for A, then Cancel at B: nothing starts, A is already gone.
    boxes.answers = {1, 0};
    // Each answer takes effect before the next question: A is deleted on yes, and the later cancel
    // does not bring it back.
    EXPECT_FALSE(syncer.syncMixes(true, {a, b}, tracks));
    EXPECT_FALSE(syncer.isSyncing());
    EXPECT_EQ(pool.addedCount(), 1) << "only the tracks' tab";
    EXPECT_EQ(deviceMixes(), "B");
    ASSERT_EQ(boxes.shown.size(), 2u);
    EXPECT_EQ(boxes.shown[0].kind, RecordingMessageBoxes::Kind::yesNoCancel);
    EXPECT_EQ(boxes.shown[0].icon, MessageBoxIcon::warning);
    EXPECT_EQ(boxes.shown[0].title, juce::translate("mix_already_exists_title"));
    EXPECT_EQ(boxes.shown[0].message, "A " + juce::translate("mix_already_exists_message"));
    EXPECT_EQ(boxes.shown[0].buttons, juce::StringArray(juce::translate("yes"), juce::translate("no"), juce::translate("cancel")));
    juce::ignoreUnused(oldA);

    // No for B skips B alone; A (no longer on the device) goes without asking.
    boxes.shown.clear();
    boxes.answers = {2};
    ASSERT_TRUE(syncer.syncMixes(true, {a, b}, tracks));
    waitUntilIdle();
    EXPECT_EQ(boxes.shown.size(), 1u);
    // Ordered by id, the untouched B comes before A, which was inserted anew.
    EXPECT_EQ(deviceMixes(), "B\nA");
    EXPECT_EQ(getMixTrackIds(std::stoll(deviceQuery("SELECT mix_id FROM mixes WHERE name = 'B'")), *device),
              std::vector<juce::int64>({deviceTracks[0]})) << "the old B stays";

    // Yes replaces.
    boxes.answers = {1};
    ASSERT_TRUE(syncer.syncMixes(true, {b}, tracks));
    waitUntilIdle();
    // Replacing deletes the old row and inserts a new one, so B now follows A.
    EXPECT_EQ(deviceMixes(), "A\nB");
    EXPECT_EQ(getMixTrackIds(std::stoll(deviceQuery("SELECT mix_id FROM mixes WHERE name = 'B'")), *device),
              std::vector<juce::int64>({deviceTracks[2]}));
}

TEST_F(MixSync, AnUndatedMixIsDatedNowWithItsPlayTimeAndLosesTransitionsOverNoClip)
{
    MixDocument document("origin");
    addClip(document, tracks[0], 0.0, 44100.0 * 4);
    // The clips cover 0 to 4 s and 3 to 7.5 s. The first transition, 3 to 4 s, lies on their
    // overlap; the second, 20 to 21 s, lies beyond the end of both.
    addClip(document, tracks[1], 44100.0 * 3, 44100.0 * 4.5); // ends at 7.5 s
    auto* kept = new TransitionAudioProcess();
    kept->setStart(44100.0 * 3, false, false, false);
    kept->setLength(44100.0);
    auto* stray = new TransitionAudioProcess();
    stray->setStart(44100.0 * 20, false, false, false);
    stray->setLength(44100.0);
    document.getTransitions().addProcess(kept);
    document.getTransitions().addProcess(stray);
    const auto mix = storeMixDocument(*computer, document, "Undated");
    // Taken before the run, so that the creation date must fall between this moment and the time
    // of the check.
    const auto before = juce::Time::currentTimeMillis();

    ASSERT_TRUE(syncer.syncMixes(true, {mix}, tracks));
    waitUntilIdle();

    const auto row = juce::StringArray::fromTokens(
        juce::String(deviceQuery("SELECT date_created, date_modified, year, play_time_secs FROM mixes")), "|", "");
    ASSERT_EQ(row.size(), 4);
    EXPECT_GE(row[0].getLargeIntValue(), before);
    EXPECT_LE(row[0].getLargeIntValue(), juce::Time::currentTimeMillis());
    EXPECT_GE(row[1].getLargeIntValue(), row[0].getLargeIntValue());
    EXPECT_EQ(row[2].getIntValue(), juce::Time::getCurrentTime().getYear());
    // The end at 7.5 s is stored as whole seconds with the fraction dropped.
    EXPECT_EQ(row[3], "7");
    MixDocument copied({});
    {
        // The document outlives this block, while blob, transaction and lock are released in that
        // order at its end.
        const MusicRepository::ReadLock lock(*device);
        const ScopedTransaction transaction(*device);
        const auto blob = device->openMixContentBlob(lock, transaction, std::stoll(deviceQuery("SELECT mix_id FROM mixes")));
        ASSERT_EQ(copied.loadFromBlob(*blob), "");
    }
    EXPECT_EQ(copied.getTransitions().getProcessCount(), 1);
}

TEST_F(MixSync, MixesAndCasesWithATrackThatCannotBeMappedStayWhileTheOthersGo)
{
    const auto unanalysed = addAnalysedTrack(makeAudio("music/raw.wav"), "Raw");
    // Clears the analysed flag that addAnalysedTrack set; the mask limits the update to this
    // column.
    changeComputerTrack(unanalysed, trackColumnBit(TrackColumn::track_flags), [](auto& track) { track.track_flags = 0; });
    const auto good = storeMix(*computer, "Good", {tracks[0], tracks[1]});
    const auto bad = storeMix(*computer, "Bad", {tracks[0], unanalysed});
    const auto goodCase = storeCaseOfTracks(*computer, "Crate", {tracks[2], tracks[0], tracks[1]});
    const auto badCase = storeCaseOfTracks(*computer, "Broken crate", {unanalysed});
    // The unanalysed track is handed over as well, so it is its missing analysis that holds it
    // back and not its absence from the list.
    auto withUnanalysed = tracks;
    withUnanalysed.push_back(unanalysed);

    // The bad mix comes first, so the run has to pass over it and carry on to reach the good one.
    ASSERT_TRUE(syncer.syncMixes(true, {bad, good}, withUnanalysed));
    waitUntilIdle();
    ASSERT_TRUE(syncer.syncCases(true, {badCase, goodCase}, withUnanalysed));
    waitUntilIdle();

    EXPECT_EQ(deviceMixes(), "Good");
    EXPECT_EQ(deviceQuery("SELECT name FROM cases"), "Crate");
    const auto deviceTracks = deviceIdsOf(tracks);
    // The case order third, first, second differs from the id order, which shows that the copy
    // keeps the order of the case.
    EXPECT_EQ(getCaseTrackIds(std::stoll(deviceQuery("SELECT case_id FROM cases")), *device),
              std::vector<juce::int64>({deviceTracks[2], deviceTracks[0], deviceTracks[1]}));
    EXPECT_EQ(pool.allUpdates().back().text.upToFirstOccurrenceOf(" (", false, false), juce::translate("synching_case_progress"));
}

TEST_F(MixSync, ADeviceMixWithATrackTheComputerLacksAsksOnceAndImportsTheChosenFile)
{
    copyTracksFirst();
    const auto deviceTracks = deviceIdsOf(tracks);
    // A device track that was never on this computer: its own file sits somewhere on the computer.
    const auto own = makeAudio("elsewhere/stranger.wav", 0.3, 880);
    tl::TrackMd stranger;
    stranger.title = "Stranger";
    stranger.location = "/vrdb_tracks/0/0/stranger.wav";
    // The size is 1000 bytes off that of the file chosen later, and the file is still accepted.
    stranger.file_size = int(own.getSize()) + 1000;
    stranger.global_id = "0123456789abcdef0123456789abcdef";
    juce::int64 strangerId = 0;
    {
        ScopedTransaction transaction(*device);
        strangerId = device->insertTrack(transaction, stranger);
        transaction.commit();
    }
    const auto deviceMix = storeMix(*device, "From the device", {deviceTracks[1], strangerId, deviceTracks[0]});
    const auto wrongType = makeAudio("elsewhere/stranger.aiff", 0.3, 880);
    // Four boxes take three answers: 1 accepts the question, the aiff file is refused with a
    // message that takes no answer, and the second chooser gets the wav file.
    boxes.answers = {1, wrongType, own};

    ASSERT_TRUE(syncer.syncMixes(false, {deviceMix}, {}));
    waitUntilIdle();

    ASSERT_EQ(boxes.shown.size(), 4u);
    EXPECT_EQ(boxes.shown[0].kind, RecordingMessageBoxes::Kind::okCancel);
    EXPECT_EQ(boxes.shown[0].title, juce::translate("locate_missing_track_title"));
    EXPECT_EQ(boxes.shown[1].kind, RecordingMessageBoxes::Kind::openFile);
    EXPECT_TRUE(boxes.shown[1].title.contains("Stranger"));
    EXPECT_EQ(boxes.shown[2].title, juce::translate("locate_not_same_file_type_title"));
    EXPECT_EQ(boxes.shown[3].kind, RecordingMessageBoxes::Kind::openFile);
    const auto imported = std::stoll(computerQuery("SELECT track_id FROM tracks WHERE location = '"
                                                   + own.getFullPathName().toStdString() + "'"));
    const auto mix = std::stoll(computerQuery("SELECT mix_id FROM mixes WHERE name = 'From the device'"));
    // The imported track takes the stranger's place in the middle.
    EXPECT_EQ(getMixTrackIds(mix, *computer), std::vector<juce::int64>({tracks[1], imported, tracks[0]}));

    // Cancelling the question copies nothing.
    boxes.shown.clear();
    boxes.answers = {0};
    // The case is stored on the device while the arguments are evaluated, so it exists when the
    // question comes up.
    EXPECT_FALSE(syncer.syncCases(false, {storeCaseOfTracks(*device, "Strangers", {strangerId})}, {}))
        << "the stranger has no computer track with its global id yet";
    EXPECT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(computerQuery("SELECT count(*) FROM cases"), "0");
}
} // namespace
