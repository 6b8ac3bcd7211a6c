#pragma once

#include "audioengine/resampling/IStretchableAudio.h"
#include "audioengine/stretch/BeatEntry.h"
#include "audioengine/stretch/OverlapSearch.h"
#include "audioengine/stretch/SpliceGrid.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <cstdint>
#include <vector>

namespace vexolin::audioengine
{
// Changes the tempo of its input without changing its pitch: overlap-add of segments (about 3616
// output samples) taken from the input where the tempo says the output should be, each spliced to
// the previous one with a 512-sample linear crossfade at the offset where it best continues the
// old one. With a beat grid each half-beat holds a whole number of segments. At tempo ratio +-1 the
// input passes through untouched.
//
//   TimeStretch stretch(&clipBeats, false);
//   stretch.setInput(&converter);                  // reads its input at ratio 1
//   stretch.rebuildBeatGrid();                     // whenever the beat list changes
//   stretch.process(position, speed, tempoRatio, left, right, count, jump);   // per chunk
class TimeStretch : public IStretchableAudio
{
public:
    // beatSource is borrowed and may be null (no grid).
    TimeStretch(const std::vector<beat_entry>* beatSource, bool ownsInput);
    ~TimeStretch() override;
    TimeStretch(const TimeStretch&) = delete;
    TimeStretch& operator=(const TimeStretch&) = delete;

    void setInput(IStretchableAudio* input);
    // From the engine buffer's fixed-period fields, per engine block.
    void setFixedPeriod(double period);
    void setFixedPeriodMode(bool enabled);
    // Allocates: call when the beat list changes, outside the audio thread.
    void rebuildBeatGrid();

    // Calls longer than 2048 samples are served in pieces.
    void process(double position, double speed, double tempoRatio, float* left, float* right,
                 int count, bool jump) override;

    // The lengths of the current segment, in input and output samples.
    double getInputSegmentLength() const { return inputSegmentLength; }
    double getOutputSegmentLength() const { return outputSegmentLength; }

private:
    using Outputs = float* const[2];

    void processPiece(double position, double speed, double tempoRatio, Outputs out, int count,
                      bool jump);
    void restartAt(double position);
    void updateRatio(double speed, double tempoRatio);
    void produce(Outputs out, int count, double speed, bool jump);
    void crossfade(Outputs out, int at, int count, double speed);
    void copySegment(Outputs out, int at, int count, double speed);
    void advance(int count, double speed);
    void enterPassThroughWhenDue();

    void planNextSegment(int remaining, int callLength, double speed, bool jump);
    void fetchContinuation(double speed);
    double placeNextSegment(bool backwards);
    void takeSegmentLength();
    void planLengths(std::size_t beat, bool newBeat, double carryBefore, double lead);
    void setLengths(double period, double carryBefore);
    void alignPhase(double lead);
    void searchBestSplice(bool nearBeat, double speed);
    void finishSegment(int remaining, int callLength, double speed);

    // Reads count input samples from position (clamped to 0) at speed into buffer at offset.
    void fetch(juce::AudioBuffer<float>& buffer, int offset, int count, double position,
               double speed, bool jump);
    // Reads the input at ratio 1; silence without one.
    void readInput(double position, double speed, Outputs out, int count, bool jump);

    IStretchableAudio* input = nullptr;
    bool ownsInput;
    std::uint32_t frameLength = 512;
    juce::AudioBuffer<float> segmentBuffer;
    juce::AudioBuffer<float> tailBuffer;
    double ratio = 1.0;
    double tempoMagnitude = 1.0;
    bool replan = false;
    double outputSegmentLength = 3616.0;
    double inputSegmentLength = 3616.0;
    int segmentRemaining = 0;
    double lengthCarry = 0.0;
    int crossfadeRemaining = 0;
    double nextInputStart = 0.0;
    int segmentOffset = 0;
    double sourcePosition = 0.0;
    double timelinePosition = 0.0;
    double signedRatio = 1.0;
    int prefetchRemaining = 3616;
    double prefetchPosition = 0.0;
    float fadeStep = 1.0f / 512.0f;
    float fadeState = 0.0f;
    const std::vector<beat_entry>* beatSource;
    SpliceGrid spliceGrid;
    std::size_t currentBeatIndex = 0;
    double nextBeatPosition = 0.0;
    bool fixedPeriodMode = false;
    bool lastFixedPeriodMode = false;
    double fixedPeriod = 0.0;
    double lastFixedPeriod = 0.0;
    std::uint32_t segmentsPerPeriod = 1;
    std::uint32_t periodSegmentCount = 0;
    bool passThroughRequested = false;
    bool passThrough = true;
    OverlapSearch search{OverlapSearch::annealing};
    int lastOffset = 0;
    juce::AudioBuffer<float> referenceBuffer;
    juce::AudioBuffer<float> searchWindow;
};
} // namespace vexolin::audioengine
