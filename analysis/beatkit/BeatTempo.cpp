/*
 * Derives one tempo for a whole track from the tempos stored in its beat marks, in two independent
 * ways. Both count the marks in a histogram and take the fullest bin, so a few stray tempos do not
 * pull the result. The first then averages the marks around that bin, while the second turns the
 * bin's period back into a tempo.
 */
#include "analysis/beatkit/BeatTempo.h"

#include "analysis/beatkit/BeatMarks.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace
{
constexpr float bandWidth = 5.0f;

int firstLargest(const std::vector<int>& counts)
{
    // max_element returns the first maximum, so a tie goes to the slower band in the first
    // function and to the shorter period in the second.
    return static_cast<int>(std::max_element(counts.begin(), counts.end()) - counts.begin());
}
} // namespace

float trackTempoOfBeats(const CBeatMarks& beats)
{
    float lo = 500.0f;
    float hi = 0.0f;
    for (int i = 0; i < beats.recordCount(); ++i)
    {
        lo = std::min(lo, beats.record(i).tempo);
        hi = std::max(hi, beats.record(i).tempo);
    }
    // Without marks hi - lo is -500, and the lower limit of 1 keeps the vector valid.
    const int bands = std::max(1, static_cast<int>((hi - lo) / bandWidth + 1.5f));
    std::vector<int> counts(static_cast<std::size_t>(bands), 0);
    for (int i = 0; i < beats.recordCount(); ++i)
    {
        const int band = static_cast<int>((beats.record(i).tempo - lo) / bandWidth + 0.5f);
        if (band >= 0 && band < bands)
            ++counts[static_cast<std::size_t>(band)];
    }
    const float from = lo + bandWidth * static_cast<float>(firstLargest(counts));
    double sum = 0.0;
    int inside = 0;
    for (int i = 0; i < beats.recordCount(); ++i)
    {
        const float tempo = beats.record(i).tempo;
        // The window covers the winning band and the one above it. Tempos 118, 120, 121 and 130
        // fill the bands with 2, 1 and 1 marks, so 115.5 to 125.5 is averaged, giving about 119.7.
        if (tempo >= from - 2.5f && tempo <= from + 7.5f)
        {
            sum += tempo;
            ++inside;
        }
    }
    return inside == 0 ? 0.0f : static_cast<float>(sum / inside);
}

float histogramTempoOfBeats(const CBeatMarks& beats, int sampleRate)
{
    // Periods are counted in units of 100 samples: at 44100 Hz, 120 BPM gives 26460 / 120 = 220.5,
    // unit 220, which returns as 120 BPM. With no mark in range the first bin wins, here 240 BPM.
    const double a = 0.6 * sampleRate;
    const int lowest = static_cast<int>(std::floor(a / 240.0));
    const int bins = static_cast<int>(std::floor(a / 50.0)) - lowest + 1;
    std::vector<int> counts(static_cast<std::size_t>(bins), 0);
    for (int i = 0; i < beats.recordCount(); ++i)
    {
        const float tempo = beats.record(i).tempo;
        if (tempo > 50.0f && tempo < 240.0f)
        {
            const int bin = static_cast<int>(std::floor(a / (std::floor(10.0f * tempo) * 0.1))) - lowest;
            ++counts[static_cast<std::size_t>(std::clamp(bin, 0, bins - 1))];
        }
    }
    return static_cast<float>(std::floor(60.0 * sampleRate / ((lowest + firstLargest(counts)) * 100.0)));
}
