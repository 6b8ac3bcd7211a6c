#pragma once

#include "mixmodel/positions/RelleAudioSource.h"
#include "mixmodel/tools/IgnoreAudioProcess.h"
#include "mixmodel/tools/LoopAudioProcess.h"
#include "mixmodel/tools/ReversalAudioProcess.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <cstdint>

// A track of a given length that the position map only asks for its length.
class SilentTrack : public juce::PositionableAudioSource
{
public:
    explicit SilentTrack(juce::int64 samples) : length(samples) {}

    void prepareToPlay(int, double) override {}
    void releaseResources() override {}
    void getNextAudioBlock(const juce::AudioSourceChannelInfo& info) override { info.clearActiveBufferRegion(); }
    void setNextReadPosition(juce::int64 position) override { next = position; }
    juce::int64 getNextReadPosition() const override { return next; }
    juce::int64 getTotalLength() const override { return length; }
    bool isLooping() const override { return false; }

private:
    juce::int64 length;
    juce::int64 next = 0;
};

// Tools placed by visible span, as the editor leaves them.
inline void placeSpan(PositionedEvent& tool, double start, double end)
{
    tool.setStart(start, false, false, false);
    tool.setEnd(end);
}

// A loop of `length` samples from `start`, `passes` times, with no offsets.
inline void placeLoop(LoopAudioProcess& loop, double start, double length, int passes)
{
    loop.setStart(start, false, false, false);
    loop.setLength(length);
    loop.setIterations(passes);
}

inline void placeIgnore(IgnoreAudioProcess& ignore, double start, double end, std::int32_t resumeAt)
{
    ignore.StartPos = resumeAt;
    placeSpan(ignore, start, end);
}

// A parent loop of 4000 samples from 0 and a re-loop inside it from 1000, `depth` times halved.
inline void placeReLoop(LoopAudioProcess& parent, LoopAudioProcess& child, int depth)
{
    placeLoop(parent, 0, 4000, 2);
    placeLoop(child, 1000, 4000, 1);
    child.setParent(&parent);
    child.setReLoop(true);
    child.setReLoopDepth(depth);
}
