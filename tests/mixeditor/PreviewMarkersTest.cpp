// The preview markers of the mix layout: their placement, the stream's loop region, the stored text
// and the marker blocks themselves.
#include "foundation/holders/VantrelleHolder.h"
#include "foundation/settings/SettingsKeys.h"
#include "foundation/settings/UserSettings.h"
#include "mixeditor/blocks/MarkerComponent.h"
#include "mixmodel/events/MarkerPositionedEvent.h"
#include "tests/audioengine/playback/PlaybackFixtures.h"
#include "tests/mixeditor/support/LayoutSequencer.h"
#include "tests/mixeditor/support/MouseEvents.h"
#include "tests/mixmodel/support/MixDocumentSample.h"
#include "tests/support/ToolRunner.h"

#include <gtest/gtest.h>

namespace preview_markers
{
// Samples in one second. Event positions are in samples, while the tests state their times in
// seconds.
constexpr double second = 44100.0;

class PreviewMarkers : public ::testing::Test
{
protected:
    PreviewMarkers()
    {
        // The strip's width is added so that exactly 1000 pixels remain for the mix, which the
        // marker width test counts on.
        sequencer->setSize(1000 + SequencerComponent::volumeStripWidth, 300);
        VantrelleHolder::getInstance()->setMixSequencerComponent(sequencer.get());
    }
    // The holder keeps a bare pointer. It is cleared in the destructor's body, which runs before
    // the members are destroyed, so the holder does not point at a dead sequencer.
    ~PreviewMarkers() override { VantrelleHolder::getInstance()->setMixSequencerComponent(nullptr); }

    // A mix of one clip of the length (seconds), shown; its clip.
    AudioClip& showMixOf(double seconds)
    {
        // The clip belongs to the document. Moving the unique_ptr hands over ownership without
        // moving the document, so the returned reference stays good until another document is
        // installed.
        auto mix = std::make_unique<MixDocument>("");
        AudioClip& clip = addClip(*mix, 0, seconds * second, 1);
        sequencer->setDocument(std::move(mix));
        return clip;
    }
    double start(int marker) { return layout.getPreviewMarkers()[size_t(marker)]->getPositionedEvent()->getStart(); }
    // Moves the marker's event and nothing more. The tests follow it with dragFinished or
    // updatePreviewMarkers, which carry the new position to the stream's loop region.
    void moveMarker(int marker, double position)
    {
        layout.getPreviewMarkers()[size_t(marker)]->getPositionedEvent()->setStart(position, false, false, true);
    }
    // The mix becomes the clip's new length (seconds), as an edit leaves it.
    void resizeMix(AudioClip& clip, double seconds)
    {
        // Stored length and end are both set so that the clip agrees with itself. The layout then
        // computes its length before the refresh, which places unplaced markers by that length.
        clip.setStoredLength(seconds * second);
        clip.setEnd(seconds * second);
        layout.computeLength();
        layout.refreshLayout();
    }
    PositionAudioProcess& stream() { return *sequencer->getStreamProcess(); }
    // Where the stream loops, in seconds.
    std::pair<double, double> loopRegion() { return {stream().getLoopStart() / second, stream().getLoopEnd() / second}; }

    // The order of the members matters. JUCE must be up before any component exists and go down
    // last, the device state must outlive the device that is given it, the manager must outlive
    // the sequencer built on it, and the layout is a reference into that sequencer.
    juce::ScopedJuceInitialiser_GUI gui;
    playback_test::StandInDevice::State deviceState;
    vexolin::audioengine::AudioManager manager{std::make_unique<playback_test::StandInDevice>(deviceState)};
    std::unique_ptr<StreamSequencer> sequencer = makeMixLayoutSequencer(manager);
    ChannelLayoutComponent& layout = layoutOf(*sequencer);
};

TEST_F(PreviewMarkers, ANewMixShowsTheRegionAtAFifthAndFourFifthsAndFollowsTheLengthUntilDragged)
{
    AudioClip& clip = showMixOf(600);
    ASSERT_EQ(layout.getPreviewMarkers().size(), 2u);
    EXPECT_EQ(loopRegion(), std::make_pair(120.0, 480.0));

    resizeMix(clip, 1000);
    // The markers have not been dragged, so they follow the length: 1000 / 5 = 200 and 1000 * 4 /
    // 5 = 800.
    EXPECT_EQ(loopRegion(), std::make_pair(200.0, 800.0)) << "the mix grew";

    moveMarker(0, 300 * second);
    // Ending the drag of one marker marks the pair as placed. At 900 seconds, markers that still
    // followed would stand at 180 and 720. The end marker stays at 800 although it was not dragged
    // itself.
    layout.getPreviewMarkers()[0]->dragFinished();
    resizeMix(clip, 900);
    EXPECT_TRUE(layout.arePreviewMarkersPlaced());
    EXPECT_EQ(loopRegion(), std::make_pair(300.0, 800.0)) << "dragged markers stay";
}

TEST_F(PreviewMarkers, DraggingTheEndMarkerBeforeTheStartMarkerSwapsTheirRoles)
{
    showMixOf(600);
    // The pointer is kept because the index does not stay with the marker: the list is ordered by
    // position, and after the drag this same object is found at index 0.
    MarkerComponent* end = layout.getPreviewMarkers()[1];
    EXPECT_FALSE(end->isStartMarker());
    end->getPositionedEvent()->setStart(60 * second, false, false, true);
    end->dragFinished();
    EXPECT_EQ(layout.getPreviewMarkers()[0], end);
    EXPECT_TRUE(end->isStartMarker());
    EXPECT_FALSE(layout.getPreviewMarkers()[1]->isStartMarker());
    // The dragged marker supplies the start at 60, and the untouched former start marker at 120
    // now supplies the end.
    EXPECT_EQ(loopRegion(), std::make_pair(60.0, 120.0));
}

TEST_F(PreviewMarkers, PlacedMarkersBeyondTheEndOfAShortenedMixJumpBack)
{
    AudioClip& clip = showMixOf(600);
    moveMarker(0, 500 * second);
    moveMarker(1, 550 * second);
    // No drag takes place here, so the pair is marked as placed by hand and the region is then
    // updated explicitly.
    layout.setPreviewMarkersPlaced();
    layout.updatePreviewMarkers();
    resizeMix(clip, 100);
    // Both markers lay beyond the new end of 100 seconds, so they return to the default fifths, 20
    // and 80.
    EXPECT_EQ(loopRegion(), std::make_pair(20.0, 80.0));

    resizeMix(clip, 1000);
    // Jumping back does not clear the placed state. Unplaced markers would have moved on to 200
    // and 800 with the new length.
    EXPECT_EQ(loopRegion(), std::make_pair(20.0, 80.0)) << "still placed";
}

TEST_F(PreviewMarkers, TheRegionIsNeverShorterThan200Samples)
{
    showMixOf(600);
    // Both markers stand on the same sample, which would give a loop of length zero without the
    // minimum.
    moveMarker(0, 1000);
    moveMarker(1, 1000);
    layout.updatePreviewMarkers();
    EXPECT_GE(stream().getLoopEnd() - stream().getLoopStart(), 200);
}

TEST_F(PreviewMarkers, HiddenByTheDefaultSettingTheStreamDoesNotLoop)
{
    showMixOf(600);
    EXPECT_FALSE(settings::getUserSettings().getBoolValue(settings::keys::showPreviewMarkers, false));
    for (auto* marker : layout.getPreviewMarkers())
        EXPECT_FALSE(marker->isVisible());
    EXPECT_FALSE(stream().isLoopEnabled());

    // Showing the markers and looping the stream are one switch: the call makes both markers
    // visible and turns the loop on.
    layout.setPreviewMarkersShown(true);
    for (auto* marker : layout.getPreviewMarkers())
        EXPECT_TRUE(marker->isVisible());
    EXPECT_TRUE(stream().isLoopEnabled());
    EXPECT_TRUE(layout.getPreviewMarkers()[0]->isAlwaysOnTop());
}

TEST_F(PreviewMarkers, TheStoredTextOfUnplacedMarkersHoldsMinusOneAndRestoresTheDefault)
{
    showMixOf(600);
    // Unplaced markers are stored as -1 and not as their current samples, so that after a restore
    // they still follow the length of the mix.
    const juce::String text = layout.createPreviewMarkersXml();
    EXPECT_EQ(text, "<tracks><previewmarkers position=\"-1\"/><previewmarkers position=\"-1\"/></tracks>");
    const auto file = juce::File::getSpecialLocation(juce::File::userHomeDirectory).getChildFile("markers.xml");
    ASSERT_TRUE(file.replaceWithText(text));
    const auto path = file.getFullPathName().toStdString();
    // An independent parser reads the text from a file, which proves it to be well-formed XML with
    // exactly two such elements. The newline belongs to the tool's output.
    EXPECT_EQ(runTool("xmllint", {"--xpath", "count(/tracks/previewmarkers[@position='-1'])", path}), "2\n");

    layout.restorePreviewMarkersXml(text);
    EXPECT_FALSE(layout.arePreviewMarkersPlaced());
    EXPECT_EQ(loopRegion(), std::make_pair(120.0, 480.0));
}

TEST_F(PreviewMarkers, APlacedPairRoundTripsThroughTheTextAndNonsensePlacesNothing)
{
    showMixOf(600);
    // 100 seconds are 4410000 samples. The added 0.7 shows that the text drops the fraction, since
    // rounding would store 4410001.
    moveMarker(0, 100 * second + 0.7);
    moveMarker(1, 200 * second);
    layout.setPreviewMarkersPlaced();
    const juce::String text = layout.createPreviewMarkersXml();
    EXPECT_EQ(text, "<tracks><previewmarkers position=\"4410000\"/><previewmarkers position=\"8820000\"/></tracks>");

    showMixOf(600);
    EXPECT_FALSE(layout.arePreviewMarkersPlaced()) << "a new document brings new markers";
    for (const auto* nonsense : {"not xml", "<tracks/>", ""})
    {
        // Text that does not parse, or parses but holds no markers, must leave the pair unplaced
        // rather than put it at some position.
        layout.restorePreviewMarkersXml(nonsense);
        EXPECT_FALSE(layout.arePreviewMarkersPlaced()) << nonsense;
    }
    layout.restorePreviewMarkersXml(text);
    EXPECT_TRUE(layout.arePreviewMarkersPlaced());
    EXPECT_EQ(loopRegion(), std::make_pair(100.0, 200.0));
    // The restored positions are already whole samples, so storing them again yields the same
    // text.
    EXPECT_EQ(layout.createPreviewMarkersXml(), text);
}

TEST_F(PreviewMarkers, InstallingNoDocumentLeavesNoMarkers)
{
    showMixOf(600);
    ASSERT_EQ(layout.getLane(1)->getNumChildComponents(), 3) << "the track block and two markers";
    // Removing the document empties the lane of the track block as well as of both markers, so no
    // marker outlives the mix it belonged to.
    layout.setDocument(nullptr);
    EXPECT_TRUE(layout.getPreviewMarkers().empty());
    EXPECT_EQ(layout.getLane(1)->getNumChildComponents(), 0);
}

TEST_F(PreviewMarkers, AMarkerMovesWhereverPressedTakesNoClicksWhenDisabledAndSpansElevenPixels)
{
    showMixOf(600);
    layout.setPreviewMarkersShown(true);
    MarkerComponent& marker = *layout.getPreviewMarkers()[0];
    EXPECT_EQ(marker.getWidth(), MarkerComponent::headWidth);
    // The first, middle and last of the marker's eleven columns. On a track block, x = 0 and x = 5
    // would resize instead of move.
    for (const int x : {0, 5, 10})
        EXPECT_EQ(marker.getDragMode(mouseEventAt(marker, x, 100)), PositionedComponent::moveDrag) << x;
    EXPECT_TRUE(marker.hitTest(0, 100));
    marker.setEnabled(false);
    EXPECT_FALSE(marker.hitTest(5, 100));
    marker.setEnabled(true);

    sequencer->setVisibleRange(0, 600 * second);
    const double startBefore = marker.getPositionedEvent()->getStart();
    const double lengthBefore = marker.getPositionedEvent()->getLength();
    // One pixel shows 600 * 44100 / 1000 = 26460 samples, so eleven pixels are 291060.
    EXPECT_NEAR(lengthBefore, 11 * 600 * second / 1000, 1.0) << "eleven of the 1000 pixels that show the mix";
    sequencer->setVisibleRange(0, 300 * second);
    EXPECT_EQ(marker.getPositionedEvent()->getStart(), startBefore);
    // Half the range on the same width halves the samples per pixel, and the length falls to about
    // 145530. It follows the zoom so that the marker keeps its width on screen, while the start is
    // a place in the mix and must not move.
    EXPECT_NEAR(marker.getPositionedEvent()->getLength(), lengthBefore / 2, 1.0);
}
} // namespace preview_markers
