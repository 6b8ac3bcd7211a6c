/*
 * Measures how strongly one frequency region rises from frame to frame and how regularly those
 * rises repeat. frameValue must see every frame in order, since it compares the newest spectrum
 * with the three before it. Once the caller has collected the values, salience autocorrelates
 * them, takes the highest peak as best lag and scores it against the highest peak left. That lag
 * counts frames until scale() converts it, which must happen once.
 */
#include "analysis/beatkit/COnset.h"

#include "analysis/beatkit/CAKF.h"
#include "analysis/beatkit/PeriodicityScore.h"

#include <algorithm>
#include <cmath>

namespace
{
struct Band
{
    float lowHz;
    float highHz;
};
constexpr Band bands[] = {{0.0f, 200.0f}, {800.0f, 2200.0f}, {4000.0f, 15000.0f}};
constexpr float salienceGuard = 1e-37f;

int nearestBin(float hz, float binWidth)
{
    return static_cast<int>(hz / binWidth + 0.5f);
}
} // namespace

COnset::COnset(int level, float binWidth, int binCount, int historyDepth, int frameCount)
{
    const Band& band = bands[level];
    // The outermost bins of lo to hi - 1 serve only as neighbours in frameValue. With bins of
    // 21.53 Hz, level 1 holds bins 36 to 102 and scores 37 to 101.
    lo = level == 0 ? 0 : std::max(nearestBin(band.lowHz, binWidth) - 1, 0);
    hi = std::min(nearestBin(band.highHz, binWidth) + 1, binCount);
    history.assign(static_cast<std::size_t>(historyDepth), std::vector<float>(static_cast<std::size_t>(std::max(hi - lo, 0))));
    correlation.reserve(static_cast<std::size_t>(std::max(frameCount, 1)));
}

float COnset::frameValue(const float* magnitudes, int frameIndex)
{
    std::rotate(history.rbegin(), history.rbegin() + 1, history.rend());
    std::copy(magnitudes + lo, magnitudes + hi, history.front().begin());
    if (frameIndex < static_cast<int>(history.size()) - 1)
        return 0.0f;

    const std::vector<float>& s0 = history[0];
    const std::vector<float>& s1 = history[1];
    const std::vector<float>& s2 = history[2];
    const std::vector<float>& s3 = history[3];
    float sum = 0.0f;
    for (std::size_t j = 1; j + 1 < s0.size(); ++j)
    {
        // With a reference of 1, a previous value of 2 and newest values of 3, 4, 3 around j, the
        // bin adds 4 - 1 = 3. A single newest neighbour at or below 1 makes it add nothing.
        const float reference = std::max({s3[j], s2[j], s2[j - 1], s2[j + 1]});
        const float low = std::min({s0[j - 1], s0[j], s0[j + 1]});
        if (reference < s1[j] && reference < low)
            sum += std::max(s0[j], s1[j]) - reference;
    }
    return sum;
}

// The peaks of the autocorrelation after its first valley (lag 2 on), up to lag length - 2.
std::vector<COnset::Peak> COnset::findPeaks() const
{
    const int last = static_cast<int>(correlation.size()) - 3; // length - 2
    const auto r = [&](int k) { return correlation[static_cast<std::size_t>(k)]; };
    int k = 2;
    // Peaks count only after the first strict valley, so that the high values near lag 0 are not
    // taken for a period. Without a valley the list stays empty.
    while (k <= last && !(r(k) < r(k - 1) && r(k) < r(k + 1)))
        ++k;
    std::vector<Peak> peaks;
    for (; k <= last; ++k)
        if (r(k) > r(k - 1) && r(k) > r(k + 1))
            peaks.push_back({k, r(k)});
    return peaks;
}

float COnset::salience(const std::vector<float>& onsetFunction, CAKF& autocorrelator)
{
    const int length = static_cast<int>(onsetFunction.size());
    correlation.assign(static_cast<std::size_t>(length) + 1, 0.0f); // lag length is 0 by definition
    autocorrelator.autocorrelate(onsetFunction.data(), correlation.data(), length);

    std::vector<Peak> peaks = findPeaks();
    bestLag = 0;
    if (peaks.empty())
        return 0.0f;
    const auto largest = [](const Peak& a, const Peak& b) { return a.value < b.value; };
    bestLag = std::max_element(peaks.begin(), peaks.end(), largest)->lag;
    std::vector<int> visited;
    const float x = periodicityScore(correlation, bestLag, &visited);

    // Silence the peaks that lie on the best lag's fractions and multiples.
    std::size_t entry = 0;
    // Peaks and visited are walked forward together, which relies on both being in ascending lag
    // order.
    for (Peak& peak : peaks)
    {
        if (entry < visited.size() && visited[entry] < peak.lag)
            ++entry;
        if (entry < visited.size() && std::abs(peak.lag - visited[entry]) <= 1)
        {
            peak.value = 0.0f;
            ++entry;
        }
    }
    const Peak& second = *std::max_element(peaks.begin(), peaks.end(), largest);
    const float y = second.value > 0.0f ? periodicityScore(correlation, second.lag) : 0.0f;
    // The guard keeps the division defined when y is 0; scores of 0.6 and 0.3 give 2.
    return (x + salienceGuard) / (y + salienceGuard);
}
