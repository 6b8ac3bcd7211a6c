#pragma once

#include "analysis/beatkit/COnsetTracking.h"
#include "analysis/beatkit/CzplfFFT_If.h"
#include "analysis/beatkit/LevelHistory.h"
#include "analysis/beatkit/OnsetBand.h"
#include "analysis/beatkit/OnsetSizes.h"

#include <vector>

// The onset detector: mono frames of N samples every H samples, a Blackman-windowed magnitude
// spectrum per frame, the spectral rise against the frame two hops back, and one band's peak test;
// beside it, the kick band's rise by the same rule is kept per frame.
class COnsetTrackingIntern : public COnsetTracking
{
public:
    COnsetTrackingIntern(int sampleRate, int channels, int statisticsMs);

    int process(float** channels, int n) override;
    int finish() override;

private:
    void appendMono(float** channels, int offset, int n);
    void analyseBufferedFrames();
    void analyseFrame();
    float spectralRise(int lo, int hi) const;

    OnsetSizes sizes;
    int channelCount;
    std::unique_ptr<CzplfFFT_If> fft;
    std::vector<float> window;
    std::vector<float> input;
    int inputFill = 0;
    int frameCounter = 0;
    std::vector<float> frame;
    std::vector<float> current, previous, beforePrevious; // P0, P1, P2
    LevelHistory levels;
    OnsetBand band;
    OnsetLevel level;
    int samplesSinceRenewal = 0;
};
