#pragma once

#include "foundation/holders/VantrelleHolder.h"
#include "foundation/timers/MessageThreadTimerDriver.h"
#include "mixeditor/sequencer/MixSequencerComponent.h"
#include "tests/app/ProbeWindow.h"
#include "tests/mixeditor/support/SequencerClips.h"
#include "tests/mixeditor/support/ToneTrackMix.h"
#include "tests/support/RecordingMessageBoxes.h"
#include "tests/support/WindowTestProcess.h"

// The program's mix sequencer filling a window of the test's own process (800 x 300), playing
// through the audio output into ALSA's file device, which captures what was played.
class MixSequencerWindow : public WithToneTracks<SequencerClips>
{
public:
    static constexpr int windowWidth = 800;
    static constexpr int windowHeight = 300;

protected:
    MixSequencerWindow()
    {
        sequencer.initialise(false);
        window.addAndMakeVisible(sequencer);
        sequencer.setBounds(window.getLocalBounds());
        VantrelleHolder::getInstance()->setMixSequencerComponent(static_cast<SequencerComponent*>(&sequencer));
    }
    ~MixSequencerWindow() override
    {
        output.stop(); // before the sequencer leaves the engine
        VantrelleHolder::getInstance()->setMixSequencerComponent(nullptr);
    }

    WindowTestProcess process;
    probe_window::DefaultLook look;
    timing::MessageThreadTimerDriver timers; // runs the stream node's position reports, as the program does
    probe_window::ProbeWindow window{"Mix sequencer window", {100, 100, windowWidth, windowHeight}};
    RecordingMessageBoxes boxes;
    const juce::File capture = homeFile("capture.raw");
    const bool alsaPointed = pointAlsaAt(capture);
    vexolin::audioengine::AudioManager output;
    MixSequencerComponent sequencer{&output};
};
