// A track block's beat lines on screen: sox click tracks at 120 BPM in a mix layout of the test's own
// window, zoomed to 20 pixels per beat, probed in the screenshot between the clicks, and a track dragged
// with the mouse onto a beat of the track before it.
#include "foundation/holders/VantrelleHolder.h"
#include "mixmodel/undo/JuceUndoManager.h"
#include "tests/app/ProbeWindow.h"
#include "tests/mixeditor/support/ClickTrack.h"
#include "tests/mixeditor/support/LayoutSequencer.h"
#include "tests/mixeditor/support/SequencerClips.h"
#include "tests/support/WindowTestProcess.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace beat_lines_window
{
// The grey levels of a black track block: its body (level 2), a beat line (level 3), and a
// subdivision line (level 3 at alpha 0.2 over the body).
constexpr int bodyGrey = 170;
constexpr int beatGrey = 126;
constexpr int subdivisionGrey = 161;
constexpr int probeRow = 120; // in the wave area, below the title band and the tool lane's top

// Each channel of the "RRGGBB" pixel within 3 of the grey level.
::testing::AssertionResult isGreyNear(const std::string& hex, int level)
{
    for (std::size_t channel = 0; channel < 3; ++channel)
        if (std::abs(std::stoi(hex.substr(channel * 2, 2), nullptr, 16) - level) > 3)
            return ::testing::AssertionFailure() << hex << " is not grey " << level;
    return ::testing::AssertionSuccess();
}

class TrackBeatLinesGui : public SequencerClips
{
protected:
    TrackBeatLinesGui()
    {
        window.addAndMakeVisible(*sequencer);
        sequencer->setBounds(window.getLocalBounds());
        VantrelleHolder::getInstance()->setMixSequencerComponent(sequencer.get());
    }
    ~TrackBeatLinesGui() override { VantrelleHolder::getInstance()->setMixSequencerComponent(nullptr); }

    // The window column of a position of the clip that starts the mix.
    int columnOf(double position)
    {
        int x = 0;
        sequencer->toPixelRounded(position, x, true);
        return x;
    }

    // A clip of a click track of `beats` beats, each beat in its analysis, starting at `start`.
    AudioClip& addClickClip(MixDocument& mix, const juce::String& name, int beats, double start)
    {
        tl::TrackMd track = makeTrack(name);
        click_track::describe(track, soxFile(name + ".wav", 44100, click_track::synthArguments(beats)),
                              click_track::everyBeat(beats));
        auto* clip = new AudioClip();
        clip->getLocalContext().setLibraryId(addTrack(track));
        EXPECT_TRUE(clip->prepare(64, false));
        clip->setStart(start, false, false, false);
        mix.getTracks().addProcess(clip);
        return *clip;
    }

    // Shows the document at 20 pixels per beat from the mix's start.
    std::string showAt20PixelsPerBeat(std::unique_ptr<MixDocument> mix)
    {
        sequencer->setDocument(std::move(mix));
        sequencer->setVisibleRange(0, sequencer->getWidthInPixels() / 20.0 * click_track::beatFrames);
        return window.show();
    }

    WindowTestProcess process;
    probe_window::DefaultLook look;
    probe_window::ProbeWindow window{"Beat lines probe", {100, 100, 900, 300}};
    std::unique_ptr<StreamSequencer> sequencer = makeMixLayoutSequencer(manager);
};

TEST_F(TrackBeatLinesGui, At20PixelsPerBeatBeatsAreDrawnSolidAndHalfBeatsDimBetweenThem)
{
    auto mix = std::make_unique<MixDocument>("");
    addClickClip(*mix, "beatLinesClick", 80, 0.0); // longer than the view: the zoom is not cut at the mix's end
    const auto id = showAt20PixelsPerBeat(std::move(mix));

    const probe_window::Screenshot screen(id);
    for (int k = 1; k <= 10; ++k)
    {
        const double beatAt = k * click_track::beatFrames;
        ASSERT_EQ(columnOf(beatAt), 20 * k) << "20 pixels per beat";
        EXPECT_TRUE(isGreyNear(screen.at(columnOf(beatAt), probeRow), beatGrey)) << "beat " << k;
        EXPECT_TRUE(isGreyNear(screen.at(columnOf(beatAt + click_track::beatFrames / 2), probeRow), subdivisionGrey))
            << "half beat after beat " << k;
        EXPECT_TRUE(isGreyNear(screen.at(columnOf(beatAt) + 5, probeRow), bodyGrey)) << "between the lines";
    }
}

// The second track's title band is pressed and dragged left until its start lies 3 pixels after beat 12
// of the first: the beat line within the 5-pixel snap distance takes the start, and one undo step puts
// the track back where it was.
TEST_F(TrackBeatLinesGui, ATrackDraggedNearABeatOfTheTrackBeforeItStartsOnThatBeatAndOneUndoPutsItBack)
{
    auto mix = std::make_unique<MixDocument>("");
    addClickClip(*mix, "firstClick", 24, 0.0);
    const double secondStart = 30 * click_track::beatFrames;
    AudioClip& second = addClickClip(*mix, "secondClick", 40, secondStart);
    const auto id = showAt20PixelsPerBeat(std::move(mix));

    const double beat = 12 * click_track::beatFrames;
    const int press = columnOf(secondStart) + 30;
    const int release = press + (columnOf(beat) + 3 - columnOf(secondStart));
    probe_window::dragInSteps(id, {press, 8}, {release, 8});

    const double samplesPerPixel = click_track::beatFrames / 20.0;
    EXPECT_NEAR(second.getVisibleStart(), beat, samplesPerPixel) << "snapped to the beat, not left 3 pixels after it";
    JuceUndoManager::getInstance()->undo();
    EXPECT_EQ(second.getVisibleStart(), secondStart);
}
} // namespace beat_lines_window
