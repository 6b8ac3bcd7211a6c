// A track block's beat lines on screen: a sox click track at 120 BPM in a mix layout of the test's
// own window, zoomed to 20 pixels per beat, probed in the screenshot between the clicks.
#include "foundation/holders/VantrelleHolder.h"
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

    WindowTestProcess process;
    probe_window::DefaultLook look;
    probe_window::ProbeWindow window{"Beat lines probe", {100, 100, 900, 300}};
    std::unique_ptr<StreamSequencer> sequencer = makeMixLayoutSequencer(manager);
};

TEST_F(TrackBeatLinesGui, At20PixelsPerBeatBeatsAreDrawnSolidAndHalfBeatsDimBetweenThem)
{
    constexpr int beats = 80; // longer than the view, so that the zoom is not cut at the mix's end
    tl::TrackMd track = makeTrack("Click");
    click_track::describe(track, soxFile("beatLinesClick.wav", 44100, click_track::synthArguments(beats)),
                          click_track::everyBeat(beats));
    auto mix = std::make_unique<MixDocument>("");
    auto* clip = new AudioClip();
    clip->getLocalContext().setLibraryId(addTrack(track));
    ASSERT_TRUE(clip->prepare(64, false));
    mix->getTracks().addProcess(clip);
    sequencer->setDocument(std::move(mix));
    sequencer->setVisibleRange(0, sequencer->getWidthInPixels() / 20.0 * click_track::beatFrames);
    const auto id = window.show();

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
} // namespace beat_lines_window
