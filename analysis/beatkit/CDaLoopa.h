#pragma once

#include <vector>

// The periodicity tempo estimator: a first tempo for a stretch of mono audio from the strongest
// periodicity of the spectral rise in up to three frequency regions, folded into 50 to 180 BPM.
//
//     CDaLoopa estimator(3, 2048, 256, sampleCount, sampleRate);
//     estimator.analyse(samples);
//     float bpm = estimator.getTempo();   // 0 when no periodicity was found
class CDaLoopa
{
public:
    CDaLoopa(int levelsRequested, int frameSize, int hop, int sampleCount, int sampleRate);

    // samples holds sampleCount mono samples.
    void analyse(const float* samples);
    float getTempo() const;

    int levelCount() const { return levels; }
    // A tempo folded into 50 .. 180 by halving and doubling; 0 for a tempo that is not above 0
    // or not finite.
    static float foldTempo(float tempo);
    // The unfolded tempo of a period in samples won on a level: 2^level x rate x 120 / period.
    static float tempoOfPeriod(int level, int sampleRate, int periodSamples);

private:
    static int usableLevels(int requested, int sampleRate);

    int levels;
    int frameSize;
    int hop;
    int frameCount;
    int sampleRate;
    float tempo = 0.0f;
};
