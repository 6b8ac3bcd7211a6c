/*
 * Turns one band's spectral rise into onset strengths, one frame at a time. step smooths the rise,
 * updates the running mean and passes the middle of the delay line with its two neighbours to
 * testPeak. A peak must then pass an acceptance rule and the refractory check. Peaks decided
 * earlier feed back through the valley, the last onset and the two rise statistics, so frames must
 * arrive in order.
 */
#include "analysis/beatkit/OnsetBand.h"

#include "analysis/beatkit/LevelHistory.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace
{
constexpr float peakOverMean = 1.28f;
constexpr float secondRuleRatio = 0.8f;
constexpr float riseOverStrongMean = 0.7f;
constexpr float levelRatioLimit = 4.0f;
constexpr float divisionGuard = 1e-12f;

// 1 over the first half, then the falling half of a sin^2 bump.
std::vector<float> makeRefractoryWindow(int length)
{
    std::vector<float> window(static_cast<std::size_t>(length), 1.0f);
    for (int k = length / 2; k < length; ++k)
    {
        const double s = std::sin(std::numbers::pi * (k + 1) / (length + 1));
        window[static_cast<std::size_t>(k)] = static_cast<float>(s * s);
    }
    return window;
}
} // namespace

void OnsetBand::RiseStatistic::renew()
{
    if (count == 0)
        return;
    // A sum of 12 over 4 rises becomes 3 over 1: the mean stays 3, but a next rise of 5 now moves
    // it to 4 instead of 3.4.
    sum /= static_cast<float>(count);
    count = 1;
}

OnsetBand::OnsetBand(const OnsetSizes& sizes)
    : hop(sizes.hop), filter(sizes.smoothingTaps), delayLine(static_cast<std::size_t>(sizes.thresholdLength), 0.0f),
      refractoryWindow(makeRefractoryWindow(sizes.refractoryLength))
{
}

void OnsetBand::renewStatistics()
{
    rejected.renew();
    strong.renew();
}

float OnsetBand::step(float rise, const LevelHistory& history, OnsetLevel& level)
{
    const float x = filter.process(rise);
    // Updates the mean without summing the line again. It must run before the shift, while the
    // value about to leave is still at the front.
    mean += (x - delayLine.front()) / static_cast<float>(delayLine.size());
    std::move(delayLine.begin() + 1, delayLine.end(), delayLine.begin());
    delayLine.back() = x;

    // For 67 entries this is index 33, with as many newer values as older ones, so a peak is
    // judged 33 frames after it entered.
    const std::size_t middle = delayLine.size() - 1 - delayLine.size() / 2;
    return testPeak(delayLine[middle - 1], delayLine[middle], delayLine[middle + 1], history, level);
}

float OnsetBand::testPeak(float older, float m, float newer, const LevelHistory& history, OnsetLevel& level)
{
    // The valley stays until the next strict local minimum, so peakRise measures from the latest
    // dip, however far back it lies.
    if (older > m && newer > m)
        valley = m;
    // Both comparisons are strict: a plateau of equal values is no peak.
    if (!(older < m && newer < m))
        return 0.0f;

    const float threshold = peakOverMean * mean;
    const float q = threshold == 0.0f ? 0.0f : m / threshold;
    const float peakRise = m - valley;
    level.recent = history.recentLevel();
    level.position = history.onsetPosition();
    // Grows when this peak is weak beside the last one or the level has risen since the last
    // onset; the first rule refuses it from 4 upwards.
    const float o = valueAtLastPeak / (m + divisionGuard) * (level.recent / level.atLastOnset);

    // The second rule lets in a peak somewhat below the threshold if its rise is large. With mean
    // 0.5 the threshold is 0.64, so m = 0.6 gives q = 0.94 and can still pass.
    const bool accepted = (threshold < m && rejected.mean() < peakRise && o < levelRatioLimit) ||
                          (q > secondRuleRatio && peakRise > riseOverStrongMean * strong.mean());
    if (!accepted)
    {
        // Raises or lowers the bar that the first rule sets for later peaks. Peaks refused by the
        // refractory check below enter neither statistic.
        rejected.add(peakRise);
        return 0.0f;
    }

    const int frame = level.position / hop;
    const float strength = (m + secondRuleRatio * peakRise) * 0.5f;
    if (refractory(frame, strength))
        return 0.0f;

    lastStrength = strength;
    lastFrame = frame;
    valueAtLastPeak = m;
    // Peaks let in below the threshold stay out, so the second rule does not lower its own bar
    // with them.
    if (q > 1.0f)
        strong.add(peakRise);
    return strength;
}

// A peak soon after the last onset must outdo the last strength weighted by the window. A peak
// whose onset lies at or before the last onset's frame is the same onset found again: it weighs
// as the nearest gap, 1, so only a stronger finding replaces it.
bool OnsetBand::refractory(int frame, float strength) const
{
    const int gap = std::max(frame - lastFrame, 1);
    if (gap > static_cast<int>(refractoryWindow.size()))
        return false;
    return strength < refractoryWindow[static_cast<std::size_t>(gap - 1)] * lastStrength;
}
