// The track block over clips of a real mix layout: its width, its menu, where it may be placed, the
// audible-flag poll, the position map's listener, and making blocks from the library and from drags.
#include "analysis/store/TrackAnalysedData.h"
#include "exchange/helpers/TrackRows.h"
#include "foundation/signals/ScopedConnection.h"
#include "mixeditor/blocks/TrackComponentCreation.h"
#include "mixmodel/clip/TimeStretchMode.h"
#include "mixmodel/positions/RelleAudioSource.h"
#include "mixmodel/tools/ReversalAudioProcess.h"
#include "musicdb/records/TrackFlags.h"
#include "tests/mixeditor/support/TrackBlockFixture.h"
#include "tests/support/MessageLoop.h"

#include <gtest/gtest.h>

#include <optional>

namespace track_component
{
using TrackBlock = TrackBlockFixture;

// The item of the menu with the id, or none.
std::optional<juce::PopupMenu::Item> menuItem(const juce::PopupMenu& menu, int id)
{
    // The iterator is not asked to search recursively, so an item inside a submenu is not found.
    // The item is returned as a copy, which outlives the iterator and the menu.
    for (juce::PopupMenu::MenuItemIterator it(menu); it.next();)
        if (it.getItem().itemID == id)
            return it.getItem();
    return std::nullopt;
}

TEST_F(TrackBlock, AClipNarrowerThanThreePixelsIsDrawnThreePixelsWide)
{
    // Beside a clip of 441000 frames in the same view, the second one, 2 frames long, is far less
    // than a pixel wide; without the minimum it could not be seen or clicked.
    const auto clips = showClips({{0, 441000}, {500000, 500002}});
    EXPECT_GT(blockOf(*clips[0]).getWidth(), 3);
    EXPECT_EQ(blockOf(*clips[1]).getWidth(), 3);
    EXPECT_EQ(blockOf(*clips[1]).getHeight(), layout.getLane(1)->getHeight());
}

TEST_F(TrackBlock, TheKeyItemIsOfferedOnlyInTimeStretchModeAndTheMenuSwitchesTheEditedCurve)
{
    TrackComponent& block = blockOf(*showClips({{0, 441000}})[0]);
    for (const bool stretch : {false, true})
    {
        timeStretchEnabled = stretch;
        // A new menu for each pass: the enabled and ticked states are set when the menu is filled,
        // so the mode has to be switched before that.
        juce::PopupMenu menu;
        block.fillPopupMenu(menu);
        const auto key = menuItem(menu, TrackComponent::keyItem);
        ASSERT_TRUE(key.has_value());
        EXPECT_EQ(key->isEnabled, stretch) << "time stretch " << stretch;
        EXPECT_TRUE(menuItem(menu, TrackComponent::tempoItem)->isTicked) << "the tempo curve at first";
        EXPECT_TRUE(menuItem(menu, TrackComponent::transposeItem)->isTicked);
    }
    timeStretchEnabled = true;

    // The two choices are independent: the volume item changes which curve is edited, the tune
    // item takes the clip out of transpose mode, and neither undoes the other.
    block.handlePopupMenuResult(TrackComponent::volumeItem);
    block.handlePopupMenuResult(TrackComponent::tuneItem);
    juce::PopupMenu menu;
    block.fillPopupMenu(menu);
    EXPECT_EQ(block.getEditedEnvelope(), TrackComponent::volumeEnvelope);
    EXPECT_TRUE(menuItem(menu, TrackComponent::volumeItem)->isTicked);
    EXPECT_FALSE(menuItem(menu, TrackComponent::tempoItem)->isTicked);
    EXPECT_TRUE(menuItem(menu, TrackComponent::tuneItem)->isTicked);
    EXPECT_FALSE(block.getClip()->isTransposeMode());
}

// Ranges are half open, so at most two tracks may cover any one point, counting the one being
// placed. With tracks at [0, 100000) and [80000, 200000), a request for 90000 to 150000 would put
// three tracks on 90000 to 100000 and is refused; from 150000 on only the second track is in the
// way. When the second starts at 100000 instead, no point belongs to both, so a range across the
// join is accepted.
TEST_F(TrackBlock, APlaceWhereThreeTracksWouldCoverOnePointIsRefusedAndOneWhereTwoMeetIsTaken)
{
    struct Case
    {
        const char* name;
        double firstEnd, secondStart; // of the two tracks already placed: [0, firstEnd), [secondStart, 200000)
        double start, end;            // the range asked for
        bool placeable;
    };
    const Case cases[] = {
        {"the two placed tracks only touch", 100000, 100000, 50000, 150000, true},
        {"inside the overlap of the two", 100000, 80000, 90000, 150000, false},
        {"over the second track alone", 100000, 80000, 150000, 250000, true},
        {"over neither", 100000, 80000, 300000, 350000, true},
    };
    for (const Case& c : cases)
    {
        // The third clip is the one whose block is asked. It lies at 500000, clear of every range
        // tried, so its present place has no part in the answers.
        const auto clips = showClips({{0, c.firstEnd}, {c.secondStart, 200000}, {500000, 600000}});
        EXPECT_EQ(blockOf(*clips[2]).canBePlacedAt(c.start, c.end), c.placeable) << c.name;
    }
}

TEST_F(TrackBlock, AChangeOfTheAudibleFlagReachesTheLayoutOnceAtTheNextPoll)
{
    AudioClip& clip = *showClips({{0, 441000}})[0];
    int changes = 0;
    // Declared after the counter that its callback refers to, so the connection ends before the
    // counter does.
    const lite::signals::ScopedConnection counted = layout.connectPlayStatusChanged([&] { ++changes; });

    clip.setAudible(true);
    EXPECT_TRUE(runMessagesUntil([&] { return changes == 1; }, 300));
    // The condition never holds, so messages run for the whole time, which is longer than the
    // first notice was allowed to take. A poll that reported the unchanged flag again would raise
    // the count to 2.
    runMessagesUntil([] { return false; }, 450);
    EXPECT_EQ(changes, 1) << "not again while it stays";

    clip.setAudible(false);
    EXPECT_TRUE(runMessagesUntil([&] { return changes == 2; }, 300));
}

TEST_F(TrackBlock, TheBlockFollowsThePositionMapWhileItLivesAndIsNeverCalledAfterIt)
{
    AudioClip clip;
    loadClip(clip, soxFile("map.wav", 44100, {"2", "sine", "440"}));
    ASSERT_TRUE(clip.isSourceReady());
    auto* reversal = new ReversalAudioProcess();
    // The end is set first and stays at 20000, because the third argument of setStart is true:
    // here and below only the start moves, and the reversed range gets shorter. The clip takes
    // over the reversal with addProcess, so nothing here deletes it.
    reversal->setEnd(20000);
    reversal->setStart(10000, false, true, false);
    clip.addProcess(reversal);
    // With a start other than zero, timeline and clip positions differ, so a reference position
    // left in clip coordinates would fail the comparison below.
    clip.setStart(44100, false, false, false);

    auto block = createTrackComponent(&layout, &clip, true);
    EXPECT_EQ(clip.getRelleAudioSource()->getMappingListener(), block.get());
    reversal->setStart(12000, false, true, true);
    EXPECT_DOUBLE_EQ(block->getReferencePosition(), clip.toTimelinePosition(12000));

    // The clip and its map outlive the block, so the block has to take itself off as listener when
    // it is destroyed. Otherwise the next move of the reversal would call into freed memory.
    block.reset();
    EXPECT_EQ(clip.getRelleAudioSource()->getMappingListener(), nullptr);
    reversal->setStart(14000, false, true, true); // the map tells nobody (ASan checks)
}

TEST_F(TrackBlock, ABlockForALibraryTrackTakesTheRowsTextsTempoAndAnalysis)
{
    tl::TrackMd track = makeTrack("Night Drive");
    track.location = soxFile("drive.wav", 44100, {"2", "sine", "330"});
    track.artist = "Ana Vey";
    track.album = "Dunes";
    track.genre = "House";
    track.bpm = 128.0f;
    track.track_flags = trackflags::analysed;
    TrackAnalysedData analysis;
    analysis.setNormalizeFactor(0.5f);
    ASSERT_TRUE(analysis.saveToXml(track.structured_ct).isEmpty());
    const juce::int64 id = addTrack(track);
    // The query below reads the database itself, so the new row has to be written out first.
    repository->flush();
    ASSERT_EQ(tool("SELECT title, artist, album, genre, bpm FROM tracks WHERE track_id = " + std::to_string(id)),
              "Night Drive|Ana Vey|Dunes|House|128.0");

    AudioClip clip;
    // The clip is given nothing but the library id: its file and all the values checked below have
    // to come from the row.
    clip.getLocalContext().setLibraryId(id);
    ASSERT_TRUE(clip.prepare(64, false));
    const auto block = createTrackComponent(&layout, &clip, true);

    const FuzzyID& identity = clip.getGlobalContext().getFuzzyId();
    EXPECT_EQ(identity.getTitle(), "Night Drive");
    EXPECT_EQ(identity.getArtist(), "Ana Vey");
    EXPECT_EQ(identity.getAlbum(), "Dunes");
    EXPECT_EQ(identity.getGenre(), "House");
    EXPECT_DOUBLE_EQ(clip.getBpm(), 128.0);
    EXPECT_FLOAT_EQ(clip.getNormalizeFactor(), 0.5f);
    EXPECT_EQ(clip.getPlayStatusListener(), &layout);
    // The analysis was read through the track's cache file, where it now lives.
    EXPECT_EQ(tool("SELECT length(structured_ct) FROM tracks WHERE track_id = " + std::to_string(id)), "0");
}

TEST_F(TrackBlock, AnAnalysisThatArrivesAfterTheBlockGivesTheClipItsTempoAndLevelAtTheRefresh)
{
    tl::TrackMd track = makeTrack("Late");
    track.location = soxFile("late.wav", 44100, {"2", "sine", "440"});
    track.bpm = 0.0f;
    const juce::int64 id = addTrack(track);
    auto mix = std::make_unique<MixDocument>("");
    // The document takes over the clip and the sequencer the document, so the plain pointer stays
    // usable for as long as this mix is shown.
    auto* clip = new AudioClip();
    clip->getLocalContext().setLibraryId(id);
    ASSERT_TRUE(clip->prepare(64, false));
    mix->getTracks().addProcess(clip);
    sequencer->setDocument(std::move(mix));
    ASSERT_FALSE(clip->isAnalysisLoaded());

    track.bpm = 100.0f;
    track.track_flags = trackflags::analysed;
    TrackAnalysedData analysis;
    analysis.setNormalizeFactor(0.25f);
    ASSERT_TRUE(analysis.saveToXml(track.structured_ct).isEmpty());
    // The block already exists, so these columns change behind its back; they are flushed before
    // the refresh that has to pick them up.
    for (const auto column : {TrackColumn::bpm, TrackColumn::track_flags, TrackColumn::structured_ct})
        updateTrackColumn(*repository, id, track, column);
    repository->flush();
    layout.refreshTrackBlocks();

    EXPECT_DOUBLE_EQ(clip->getBpm(), 100.0);
    EXPECT_FLOAT_EQ(clip->getNormalizeFactor(), 0.25f);
}

TEST_F(TrackBlock, ALibraryIdThatTheDatabaseDoesNotHoldLeavesTheClipAsItWas)
{
    AudioClip clip;
    loadClip(clip, soxFile("kept.wav", 44100, {"1", "sine", "550"}));
    ASSERT_TRUE(clip.isSourceReady());
    // The id is replaced only after the file has loaded, so the clip has a working source but no
    // row to take values from. A failed lookup must neither clear the title and tempo nor fill in
    // an artist.
    clip.getLocalContext().setLibraryId(987654);
    clip.getGlobalContext().getFuzzyId().setTitle("Kept title");
    clip.setBpm(97.0f);

    const auto block = createTrackComponent(&layout, &clip, true);

    EXPECT_EQ(clip.getGlobalContext().getFuzzyId().getTitle(), "Kept title");
    EXPECT_EQ(clip.getGlobalContext().getFuzzyId().getArtist(), "");
    EXPECT_DOUBLE_EQ(clip.getBpm(), 97.0);
}

TEST_F(TrackBlock, ADragDescriptionMakesABlockOnlyForATrackWhoseClipCanBePrepared)
{
    const juce::String id(addTrackAt("Tone", soxFile("tone.wav", 44100, {"1", "sine", "440"})));
    struct Case
    {
        juce::String description;
        bool made;
    };
    // The attribute's name is matched in any of these spellings, with or without the enclosing
    // list. The id must be a number throughout: with an x after it, it is refused, not read up to
    // the x.
    const Case cases[] = {
        {"<tracks source=\"computer\"><track LocalID=\"" + id + "\"/></tracks>", true},
        {"<track localid=\"" + id + "\"/>", true},
        {"<tracks source=\"computer\"><track/></tracks>", false},
        {"<track localID=\"" + id + "x\"/>", false},
        {"<track localID=\"\"/>", false},
        {"<track localID=\"987654\"/>", false}, // no such track: its clip cannot be prepared
        {"EQ", false},
    };
    for (const Case& c : cases)
    {
        std::unique_ptr<TrackComponent> block = createTrackComponentFromDescription(&layout, c.description);
        ASSERT_EQ(block != nullptr, c.made) << c.description;
        if (block == nullptr)
            continue; // and no clip is left behind (ASan)
        const std::unique_ptr<AudioClip> clip(block->getClip()); // the dropping lane's to delete
        EXPECT_EQ(clip->getLibraryId(), id.getLargeIntValue());
        EXPECT_TRUE(clip->isSourceReady());
        EXPECT_EQ(clip->getGlobalContext().getFuzzyId().getTitle(), "Tone");
        // The block goes first, since it still refers to the clip. Left to the end of the scope,
        // the order would be reversed: the clip, declared later, would be deleted under a living
        // block.
        block.reset();
    }
}
} // namespace track_component
