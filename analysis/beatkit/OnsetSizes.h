#pragma once

// The onset detector's sizes for one sample rate (integer arithmetic, truncating).
struct OnsetSizes
{
    int frameSize;          // N: 2048 up to 48000 Hz, else 4096
    int bins;               // K = N / 2
    int hop;                // H = 256 samples
    int smoothingTaps;      // M: FIR length
    int thresholdLength;    // L: frames in the delay line
    int delay;              // D = L / 2 frames
    int refractoryLength;   // R frames
    int levelWindow;        // W frames
    int mergeDistance;      // 50 ms in samples
    int statisticsInterval; // samples between renewals of the rise statistics
    int kickBandTop;        // the highest bin below 200 Hz: the kick band is bins 0 to it

    // statisticsMs 0 means the default of 6000 ms.
    static OnsetSizes forSampleRate(int sampleRate, int statisticsMs = 0);
};
