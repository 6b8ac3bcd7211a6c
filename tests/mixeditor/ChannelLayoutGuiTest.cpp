// The channel layout of a mix sequencer in a window of the test's own process: its blocks placed by
// the converter, blocks selected by clicks and by a lasso drawn with the mouse, and a crossfaded mix,
// as stored and with its fade edited, played into ALSA's file device.
#include "foundation/holders/VantrelleHolder.h"
#include "mixeditor/envelopes/EnvelopeNode.h"
#include "mixeditor/timeline/PositionedComponentContainer.h"
#include "mixeditor/timeline/TransitionComponent.h"
#include "mixeditor/timeline/TransitionEnvelopeComponent.h"
#include "mixmodel/transitions/TransitionAudioProcess.h"
#include "tests/app/ProbeWindow.h"
#include "tests/mixeditor/support/EnvelopeEditorFixture.h"
#include "tests/mixeditor/support/LayoutSequencer.h"
#include "tests/mixeditor/support/SequencerClips.h"
#include "tests/mixmodel/support/MixDocumentSample.h"
#include "tests/support/RecordingMessageBoxes.h"
#include "tests/support/WindowTestProcess.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <string>

namespace layout_window
{
constexpr int windowWidth = 815;
constexpr double second = 44100.0;
constexpr juce::uint32 laneColour = 0xff262626; // the sequencer's background
// The grey levels of a track block: its body, its two separator rows, and the top of its title band.
constexpr int bodyGrey = 170;
constexpr int separatorGrey = 86;
constexpr int headerTopGrey = 87;
constexpr int selectedHeaderTopGrey = 51;

// Whether the "RRGGBB" pixel is the grey level, each channel within 2.
bool isGrey(const std::string& hex, int level)
{
    for (std::size_t channel = 0; channel < 3; ++channel)
        if (std::abs(std::stoi(hex.substr(channel * 2, 2), nullptr, 16) - level) > 2)
            return false;
    return true;
}

class ChannelLayoutGui : public SequencerClips
{
protected:
    ChannelLayoutGui()
    {
        window.addAndMakeVisible(*sequencer);
        sequencer->setBounds(window.getLocalBounds());
    }

    // The block's first and last pixel column as the sequencer's converter gives them.
    std::pair<int, int> columnsOf(AudioClip& clip)
    {
        return {sequencer->positionToPixel(clip.getVisibleStart()), sequencer->positionToPixel(clip.getVisibleEnd())};
    }

    WindowTestProcess process;
    probe_window::DefaultLook look;
    probe_window::ProbeWindow window{"Channel layout probe", {100, 100, windowWidth, 300}};
    std::unique_ptr<StreamSequencer> sequencer = makeMixLayoutSequencer(manager);
};

TEST_F(ChannelLayoutGui, TrackBlocksSitWhereTheConverterPutsThemAndClicksOrALassoSelectThem)
{
    auto mix = std::make_unique<MixDocument>("");
    std::vector<AudioClip*> clips{&addClip(*mix, 5 * second, 10 * second, 1),
                                  &addClip(*mix, 9 * second, 15 * second, 2),
                                  &addClip(*mix, 14 * second, 20 * second, 3)};
    sequencer->setDocument(std::move(mix));
    const auto id = window.show();

    std::vector<int> middles;
    {
        const probe_window::Screenshot screen(id);
        for (AudioClip* clip : clips)
        {
            const auto [left, right] = columnsOf(*clip);
            middles.push_back((left + right) / 2);
            // The block's black left edge line, then at its middle the title band's top, the body
            // between the separators (above the wave area) and the two separator rows.
            EXPECT_EQ(screen.at(left, 100), "000000") << clip->getVisibleStart();
            EXPECT_TRUE(isGrey(screen.at(middles.back(), 0), headerTopGrey)) << screen.at(middles.back(), 0);
            EXPECT_TRUE(isGrey(screen.at(middles.back(), 25), bodyGrey)) << screen.at(middles.back(), 25);
            for (const int row : {17, 34})
                EXPECT_TRUE(isGrey(screen.at(middles.back(), row), separatorGrey)) << "row " << row;
        }
        EXPECT_EQ(screen.at(columnsOf(*clips[0]).first - 1, 100), probe_window::hexOf(laneColour));
    }

    // A click on the second block's title band selects it alone; Ctrl adds the first one.
    probe_window::clickWith(id, middles[1], 5, 1, {});
    probe_window::letMessagesRun();
    ChannelLayoutComponent& layout = layoutOf(*sequencer);
    ASSERT_EQ(layout.getSelection().size(), 1u);
    EXPECT_EQ(layout.getSelection().front()->getPositionedEvent(), clips[1]);
    probe_window::clickWith(id, middles[0], 5, 1, {"ctrl"});
    probe_window::letMessagesRun();

    std::vector<PositionedEvent*> selected;
    for (IPositionedComponent* block : layout.getSelection())
        selected.push_back(block->getPositionedEvent());
    EXPECT_EQ(selected, (std::vector<PositionedEvent*>{clips[1], clips[0]}));
    EXPECT_EQ(clips[0]->getVisibleStart(), 5 * second) << "a click moves nothing";
    EXPECT_EQ(clips[1]->getVisibleStart(), 9 * second);
    {
        const probe_window::Screenshot screen(id);
        for (int row : {0, 1})
            EXPECT_TRUE(isGrey(screen.at(middles[row], 0), selectedHeaderTopGrey)) << "selected, row " << row;
        EXPECT_TRUE(isGrey(screen.at(middles[2], 0), headerTopGrey));
    }

    // A lasso from the free lane into the first block selects that one alone.
    probe_window::dragInSteps(id, {columnsOf(*clips[0]).first / 2, 60}, {middles[0], 120});
    probe_window::letMessagesRun();
    ASSERT_EQ(layout.getSelection().size(), 1u);
    EXPECT_EQ(layout.getSelection().front()->getPositionedEvent(), clips[0]);
}

// The same over an audio manager that plays through PortAudio into ALSA's file device.
class ChannelLayoutOutputGui : public SequencerClips
{
protected:
    ChannelLayoutOutputGui() { VantrelleHolder::getInstance()->setMixSequencerComponent(sequencer.get()); }
    ~ChannelLayoutOutputGui() override
    {
        output.stop(); // before the sequencer leaves the engine
        VantrelleHolder::getInstance()->setMixSequencerComponent(nullptr);
    }

    // The sox statistic of one channel of the capture over [from, from + length) seconds.
    double peakOf(int channel, double from, double length)
    {
        const std::string report =
            runToolForReport("sox", {"-t", "f32", "-r", "44100", "-c", "2", capture.getFullPathName().toStdString(),
                                     "-n", "trim", std::to_string(from), std::to_string(length), "remix",
                                     std::to_string(channel), "stat"});
        return soxStatValue(report, "Maximum amplitude");
    }

    // Two clips of three seconds, the second from 2 s, with a crossfade over [2 s, 3 s) whose fade-in
    // runs from the first level to the second, shown by the sequencer; the clips in start order.
    std::vector<AudioClip*> installCrossfadedClips(const std::vector<Placement>& placements, double fadeInFrom,
                                                   double fadeInTo)
    {
        auto mix = mixOf(placements);
        std::vector<AudioClip*> clips;
        vexolin::audioengine::AudioProcess* found = nullptr;
        for (int index = 0; mix->getTracks().getProcess(index, &found); ++index)
            clips.push_back(dynamic_cast<AudioClip*>(found));
        clips[1]->setStart(2 * second, false, false, false);
        fade = new TransitionAudioProcess();
        fade->setEnd(3 * second);
        fade->setStart(2 * second, false, true, false);
        fade->prepare(64, false);
        fade->getFadeEnvelope(true)->addPoint(0.0, fadeInFrom);
        fade->getFadeEnvelope(true)->addPoint(second, fadeInTo);
        mix->getTransitions().addProcess(fade);
        sequencer->setSize(1000 + SequencerComponent::volumeStripWidth, 300); // room for the fade editors
        sequencer->setDocument(std::move(mix));
        return clips;
    }

    // Plays the mix from its start into the capture until it holds the seconds.
    void capturePlayback(double seconds)
    {
        sequencer->setPlaying(true);
        output.start();
        ASSERT_TRUE(boxes.shown.empty()) << boxes.shown[0].message;
        const double bytesPerSecond = 44100 * 2 * sizeof(float);
        ASSERT_TRUE(runMessagesUntil([&] { return capture.getSize() >= seconds * bytesPerSecond; }, 15000));
        output.stop();
    }

    // The RMS amplitude of the left channel's band around the first track's 1000 Hz tone over
    // [from, from + length) seconds, filtered before it is cut.
    double lowToneRmsOf(double from, double length)
    {
        const std::string report = runToolForReport(
            "sox", {"-t", "f32", "-r", "44100", "-c", "2", capture.getFullPathName().toStdString(), "-n", "remix", "1",
                    "sinc", "800-1200", "trim", std::to_string(from), std::to_string(length), "stat"});
        return soxStatValue(report, "RMS     amplitude");
    }

    WindowTestProcess process;
    RecordingMessageBoxes boxes;
    const juce::File capture = homeFile("capture.raw");
    const bool alsaPointed = pointAlsaAt(capture);
    vexolin::audioengine::AudioManager output;
    std::unique_ptr<StreamSequencer> sequencer = makeMixLayoutSequencer(output);
    TransitionAudioProcess* fade = nullptr; // owned by the mix
};

TEST_F(ChannelLayoutOutputGui, ACrossfadeFromALeftToneToARightTonePlaysFromDeckZeroToDeckOne)
{
    ASSERT_TRUE(alsaPointed);
    // Stored as if made while A was on deck 1: the layout puts A on deck 0 and turns the fade round.
    const auto clips =
        installCrossfadedClips({{soxFile("left.wav", 44100, {"3", "sine", "1000", "vol", "0.5", "remix", "1", "0"}), 1},
                                {soxFile("right.wav", 44100, {"3", "sine", "600", "vol", "0.5", "remix", "0", "1"}), 0}},
                               1.0, 0.0);
    EXPECT_EQ(clips[0]->getChannel(), 0);
    EXPECT_EQ(clips[1]->getChannel(), 1);
    ASSERT_NO_FATAL_FAILURE(capturePlayback(5.5));

    EXPECT_GT(peakOf(1, 0.5, 1.0), 0.3);
    EXPECT_LT(peakOf(2, 0.5, 1.0), 0.001) << "only the left channel before the overlap";
    EXPECT_GT(peakOf(1, 2.4, 0.2), 0.1);
    EXPECT_GT(peakOf(2, 2.4, 0.2), 0.1) << "both inside it";
    EXPECT_LT(peakOf(1, 3.5, 1.0), 0.001);
    EXPECT_GT(peakOf(2, 3.5, 1.0), 0.3) << "only the right after it";
}
// The crossfade's fade edited in the first track's transition block, its end node dragged to the
// top, so that deck 0 keeps its full level to the end of the overlap: the first track's tone plays
// on through the overlap at the level it has alone.
TEST_F(ChannelLayoutOutputGui, AFadeEditedToHoldDeckZeroKeepsTheFirstToneAtItsLevelThroughTheOverlap)
{
    ASSERT_TRUE(alsaPointed);
    const auto clips = installCrossfadedClips({{soxFile("low.wav", 44100, {"3", "sine", "1000", "vol", "0.5"}), 0},
                                               {soxFile("high.wav", 44100, {"3", "sine", "3000", "vol", "0.5"}), 1}},
                                              0.0, 1.0);
    ASSERT_EQ(clips[0]->getChannel(), 0);

    TransitionComponent* onFirst = nullptr;
    for (PositionedComponent* block : PositionedComponentContainer::getInstance()->getComponentsForEvent(fade))
        if (auto* transition = dynamic_cast<TransitionComponent*>(block);
            transition != nullptr && transition->getContainingTrackComponent() != nullptr
            && transition->getContainingTrackComponent()->getPositionedEvent() == clips[0])
            onFirst = transition;
    ASSERT_NE(onFirst, nullptr);
    EnvelopeComponent& editor = onFirst->getEnvelopeEditor();
    ASSERT_EQ(editor.getEnvelope(), fade->getFadeEnvelope(false)) << "deck 0 edits the fade-out";
    ASSERT_TRUE(editor.getMapping().isUsable());
    EnvelopeNode& end = *editor.findNode(1);
    const juce::Point<int> centre{4, 4};
    const juce::Point<int> top = centre - juce::Point<int>(0, editor.getHeight());
    end.mouseDown(leftMouseEvent(end, centre, centre));
    end.mouseDrag(leftMouseEvent(end, centre, top));
    end.mouseUp(leftMouseEvent(end, centre, top));
    EXPECT_EQ(fade->getFadeEnvelope(false)->getValueAt(second), 1.0);
    ASSERT_NO_FATAL_FAILURE(capturePlayback(4.0));

    const double alone = lowToneRmsOf(1.0, 0.6);
    const double inOverlap = lowToneRmsOf(2.2, 0.6);
    ASSERT_GT(alone, 0.1);
    EXPECT_NEAR(20.0 * std::log10(inOverlap / alone), 0.0, 0.5) << alone << " alone, " << inOverlap << " in the overlap";
}
} // namespace layout_window
