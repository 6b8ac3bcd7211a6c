#pragma once

#include "analysis/beatkit/FIRFilter.h"
#include "analysis/beatkit/OnsetSizes.h"

#include <cstdint>
#include <vector>

class LevelHistory;

// What the peak test learnt about the level when it last looked: shared by the bands of a frame.
struct OnsetLevel
{
    float recent = 0.0f;       // largest level of the frames behind the tested peak
    std::int32_t position = 0; // where the onset lies
    float atLastOnset = 1.0f;  // recent level when the last onset mark was made
};

// One frequency band of the onset detector: smooths the band's spectral rise, keeps the last L
// smoothed values with their running mean and tests the middle one for an onset peak against an
// adaptive threshold, the valley before it and the rises it accepted and rejected so far.
class OnsetBand
{
public:
    explicit OnsetBand(const OnsetSizes& sizes);

    // Feeds one frame's rise; returns the strength of an onset accepted at the delay line's
    // middle, else 0. level is read and refreshed from history when the middle is a peak.
    float step(float rise, const LevelHistory& history, OnsetLevel& level);
    // Folds the rise statistics into their means, so that old material weighs less.
    void renewStatistics();

private:
    struct RiseStatistic
    {
        float sum = 0.0f;
        int count = 0;
        float mean() const { return count == 0 ? 0.0f : sum / static_cast<float>(count); }
        void add(float rise) { sum += rise, ++count; }
        void renew();
    };

    float testPeak(float older, float middle, float newer, const LevelHistory& history, OnsetLevel& level);
    bool refractory(int frame, float strength) const;

    int hop;
    zplOnsetTracking::CFIRFilter filter;
    std::vector<float> delayLine; // oldest first
    std::vector<float> refractoryWindow;
    float mean = 0.0f;
    float valley = 0.0f;
    float lastStrength = 0.0f;
    int lastFrame = 0;
    float valueAtLastPeak = 0.0f;
    RiseStatistic rejected;
    RiseStatistic strong;
};
