#pragma once

#include "mixmodel/document/MixDocument.h"
#include "tests/mixmodel/support/MixDocumentSample.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

// Where a clip of a tone track lies in a mix, in seconds.
struct ToneSpan
{
    double start;
    int length;
    int hertz = 440;
};

// Adds to a fixture over a current library (a ClipLibrary) mixes of clips of library tracks that
// hold sine tones (440 Hz unless the span says) made by sox at 44100 Hz.
template <class Base>
class WithToneTracks : public Base
{
protected:
    static constexpr double second = 44100.0;

    // A library track of a tone of the length (seconds); its id.
    juce::int64 toneTrack(int length) { return this->addTrackAt(nextName(), toneFile(length)); }

    // Clips over the spans (in that order in the document), then transitions over the ranges (seconds).
    std::unique_ptr<MixDocument> toneMix(const std::vector<ToneSpan>& spans,
                                         const std::vector<std::pair<double, double>>& transitions = {})
    {
        auto mix = std::make_unique<MixDocument>("");
        for (const ToneSpan& span : spans)
        {
            auto* clip = new AudioClip();
            this->loadClip(*clip, toneFile(span.length, span.hertz));
            clip->setStart(span.start * second, false, false, false);
            mix->getTracks().addProcess(clip);
        }
        for (const auto& [start, end] : transitions)
            addTransition(*mix, start * second, end * second);
        return mix;
    }

    // The "tracks" drag description of one library track.
    static juce::String trackDescription(juce::int64 id)
    {
        return "<tracks source=\"computer\"><track localID=\"" + juce::String(id) + "\"/></tracks>";
    }

private:
    juce::String nextName() { return "tone" + juce::String(toneCount++) + ".wav"; }
    juce::String toneFile(int length, int hertz = 440)
    {
        const juce::String name = nextName();
        return Base::soxFile(name, 44100, {std::to_string(length), "sine", std::to_string(hertz)});
    }

    int toneCount = 0;
};
