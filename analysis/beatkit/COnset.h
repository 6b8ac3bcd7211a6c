#pragma once

#include <vector>

class CAKF;

// One frequency region of the periodicity estimator: how much its spectrum rises from frame to
// frame (the onset function), and how clearly that rise repeats (salience, best lag).
class COnset
{
public:
    // level 0: up to 200 Hz; 1: 800 to 2200 Hz; 2: 4000 to 15000 Hz. binCount is the number of
    // magnitudes a frame has.
    COnset(int level, float binWidth, int binCount, int historyDepth, int frameCount);

    // Rise of the region in the newest spectrum against the older ones; 0 for the first frames,
    // before the history is full.
    float frameValue(const float* magnitudes, int frameIndex);
    // How much the strongest periodicity of onsetFunction stands above the next one that is not
    // one of its multiples or fractions; 0 when there is no periodicity at all.
    float salience(const std::vector<float>& onsetFunction, CAKF& autocorrelator);
    // Turns the best lag from frames into samples.
    void scale(int hop) { bestLag *= hop; }
    // The best lag, 0 when there is none.
    int period() const { return bestLag; }

private:
    struct Peak
    {
        int lag;
        float value;
    };

    std::vector<Peak> findPeaks() const;

    int lo = 0;
    int hi = 0;
    std::vector<std::vector<float>> history; // newest first
    std::vector<float> correlation;
    int bestLag = 0;
};
