#pragma once

#include "tests/audioengine/playback/PlaybackFixtures.h"
#include "tests/mixeditor/support/StreamSequencer.h"

#include <gtest/gtest.h>

#include <memory>

// An audio manager over a stand-in device, and a sequencer on its mix stream whose layout is 1000
// pixels wide, without a display.
class SequencerFixture : public ::testing::Test
{
protected:
    static constexpr int layoutWidth = 1000;

    SequencerFixture() { sequencer->setSize(layoutWidth + SequencerComponent::volumeStripWidth, 300); }

    // Content of the given length, and the visible range.
    void showRange(double totalLength, double start, double end)
    {
        sequencer->standIn->cachedLength = totalLength;
        sequencer->setVisibleRange(start, end);
    }

    juce::ScopedJuceInitialiser_GUI gui;
    playback_test::StandInDevice::State deviceState;
    vexolin::audioengine::AudioManager manager{std::make_unique<playback_test::StandInDevice>(deviceState)};
    std::unique_ptr<StreamSequencer> sequencer = std::make_unique<StreamSequencer>(manager, "Mixer/MixStream");
};
