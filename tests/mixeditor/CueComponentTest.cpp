// The cue marker of a player's track block over a real library: what counts as a cue, what clearing
// and storing write to the "cue_point" column (read back with sqlite3 after the flush), the refresh of
// the computer track library, and a drag of the marker.
#include "exchange/helpers/TrackRows.h"
#include "tests/mixeditor/support/MouseEvents.h"
#include "tests/mixeditor/support/PlayerCueFixture.h"

#include <gtest/gtest.h>

namespace cue_component
{
class CueMarker : public PlayerCueFixture
{
protected:
    ~CueMarker() override { player.reset(); } // while JUCE still runs
    // A cue written to the row the way another view would, bypassing the marker.
    void writeRowCue(juce::int64 value)
    {
        tl::TrackMd record;
        record.cue_point = value;
        updateTrackColumn(*repository, clip->getLibraryId(), record, TrackColumn::cue_point);
    }

    juce::ScopedJuceInitialiser_GUI gui;
};

TEST_F(CueMarker, OnlyAStoredCueAboveZeroCountsAndShowsTheMarker)
{
    showTrack();
    const struct
    {
        juce::int64 stored;
        bool hasCue;
    } cases[] = {{0, false}, {-1, false}, {1, true}, {44100, true}};
    for (const auto& c : cases)
    {
        writeRowCue(c.stored);
        track().updateCue();
        EXPECT_EQ(cue().hasStoredCue(), c.hasCue) << c.stored;
        EXPECT_EQ(cue().isVisible(), c.hasCue) << c.stored;
        EXPECT_EQ(cue().getPositionedEvent()->getStart(), double(c.stored));
    }
}

TEST_F(CueMarker, ClearCueStoresMinusOneInTheColumnsUnsignedFormAndHidesTheMarker)
{
    showTrack();
    EXPECT_CALL(trackLibrary, refresh()).Times(2);
    cue().storeCue(44100.0);
    track().updateCue();
    ASSERT_TRUE(cue().isVisible());
    EXPECT_EQ(storedCueText(), "44100");

    cue().clearCue();
    EXPECT_EQ(storedCueText(), "1.84467440737096e+19");
    EXPECT_EQ(cue().getStoredCue(), -1.0) << "the repository reads the column back signed";
    EXPECT_FALSE(cue().hasStoredCue());
    EXPECT_FALSE(cue().isVisible());
}

TEST_F(CueMarker, APositionWithAFractionOfASampleIsStoredTruncated)
{
    showTrack();
    for (const auto& [position, text] : {std::pair{12345.75, "12345"}, {99.999, "99"}, {7.0, "7"}})
    {
        cue().storeCue(position);
        EXPECT_EQ(storedCueText(), text) << position;
    }
}

TEST_F(CueMarker, StoringWithoutARegisteredTrackLibraryStillWrites)
{
    showTrack();
    if (auto* holder = VantrelleHolder::getInstance())
        holder->setComputerLibraryHolderComponent(nullptr);
    cue().storeCue(500.0);
    EXPECT_EQ(storedCueText(), "500");
}

TEST_F(CueMarker, AMarkerReleasedWhereItWasPressedWritesNothingAndADraggedOneStoresItsNewCue)
{
    showTrack();
    cue().storeCue(44100.0);
    track().updateCue();
    testing::Mock::VerifyAndClearExpectations(&trackLibrary);
    const juce::ModifierKeys left(juce::ModifierKeys::leftButtonModifier);

    EXPECT_CALL(trackLibrary, refresh()).Times(0);
    cue().mouseDown(mouseEventAt(cue(), 4, 36, left));
    cue().mouseUp(mouseEventAt(cue(), 4, 36, left));
    EXPECT_EQ(storedCueText(), "44100");
    testing::Mock::VerifyAndClearExpectations(&trackLibrary);

    EXPECT_CALL(trackLibrary, refresh()).Times(1);
    const int before = cue().getX();
    cue().mouseDown(mouseEventAt(cue(), 4, 36, left));
    cue().mouseDrag(mouseEventAt(cue(), 4, 36, left, 50));
    cue().mouseUp(mouseEventAt(cue(), 4, 36, left, 50));
    const double moved = cue().getPositionedEvent()->getStart();
    EXPECT_NEAR(moved, 44100.0 + 50 * 441.0, 441.0) << "50 pixels at 441 samples a pixel";
    EXPECT_EQ(storedCueText(), std::to_string(static_cast<juce::int64>(moved)));
    EXPECT_EQ(cue().getX(), before + 50);
}
} // namespace cue_component
