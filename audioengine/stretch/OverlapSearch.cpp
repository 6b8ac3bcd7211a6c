/*
 * Slides a mono reference along a mono window and picks the position where the two differ least,
 * returned as an offset from the centre. Each search first fills the mono buffers and the length
 * that the cost function reads, then either tries every position or samples them by annealing. The
 * buffers and the random state belong to the object, so one instance cannot serve two searches at
 * once.
 */
#include "audioengine/stretch/OverlapSearch.h"

#include <cmath>

namespace vexolin::audioengine
{
namespace
{
void mixToMono(const float* const channels[2], int count, float* mono)
{
    // The sum is not halved: both sides are scaled alike, so the ranking of candidates stays the
    // same.
    for (int i = 0; i < count; ++i)
        mono[i] = channels[0][i] + channels[1][i];
}
} // namespace

OverlapSearch::OverlapSearch(Mode searchMode) : mode(searchMode)
{
}

int OverlapSearch::search(const float* const reference[2], int referenceLength,
                          const float* const window[2], int windowLength)
{
    if (mode == none)
        return 0;
    length = referenceLength;
    mixToMono(reference, referenceLength, referenceMono.data());
    mixToMono(window, windowLength, windowMono.data());
    // A reference of 400 in a window of 1000 gives candidates 0 to 599 with centre 300, so a best
    // of 310 returns 10.
    const int candidates = windowLength - referenceLength;
    int best = candidates / 2;
    if (mode == annealing)
        best = anneal(candidates);
    else if (mode == exhaustive)
        best = exhaustiveSearch(candidates);
    return best - candidates / 2;
}

double OverlapSearch::nextUniform()
{
    // The product wraps at 32 bits. An odd state times an odd factor stays odd, so it never
    // reaches zero, and subtracting 1 gives values from 0 to just under 1 after scaling.
    randomState *= 663608941u;
    return static_cast<double>(static_cast<std::uint32_t>(randomState - 1u)) * 2.3283e-10;
}

int OverlapSearch::draw(int centre, int last, double temperature)
{
    for (;;)
    {
        const double u = nextUniform();
        const double sign = u >= 0.5 ? 1.0 : -1.0;
        // y lies between -1 and 1 and is 0 at u = 0.5. With last 599, centre 299 and temperature
        // 1, u = 0.75 gives 0.414, a step of 248 and index 547; at temperature 0.01 the step is
        // only 54. u = 0.95 would give 818, which is out of range and drawn again.
        const double y = sign * temperature * (std::pow(1.0 + 1.0 / temperature, std::abs(2.0 * u - 1.0)) - 1.0);
        const int index = static_cast<int>(std::floor(last * y + 0.5)) + centre;
        if (index >= 0 && index <= last)
            return index;
    }
}

// Simulated annealing over candidates 0..last; stops once a candidate has been drawn three
// times or after 100 evaluations. A cached cost of 0 is recomputed, which gives 0 again.
int OverlapSearch::anneal(int candidates)
{
    const int last = candidates - 1;
    int current = last / 2;
    float currentCost = cost(current);
    float bestCost = currentCost;
    int best = current;
    double temperature = 1.0;
    int step = 1;
    int evaluations = 0;
    visits.fill(0);
    // Cached costs belong to the previous window and must not carry over.
    costCache.fill(0.0f);
    int mostVisited = 0;
    while (visits[static_cast<std::size_t>(mostVisited)] < 3)
    {
        // Counts draws, including those answered from the cache, so the limit is reached after 50
        // rounds of two.
        evaluations += 2;
        for (int pair = 0; pair < 2; ++pair)
        {
            const int i = draw(current, last, temperature);
            auto& cached = costCache[static_cast<std::size_t>(i)];
            if (cached == 0.0f)
                cached = cost(i);
            const float candidateCost = cached;
            if (++visits[static_cast<std::size_t>(i)] > visits[static_cast<std::size_t>(mostVisited)])
                mostVisited = i;
            // Kept apart from current, which may move on to a worse candidate.
            if (candidateCost < bestCost)
            {
                best = i;
                bestCost = candidateCost;
            }
            // A worse candidate is accepted more rarely as the gap grows or the temperature falls:
            // a gap of 0.5 at 0.575 passes with probability 0.42. An equal cost gives 1 and is
            // always accepted.
            const double acceptance =
                candidateCost < currentCost ? 1.0 : std::exp((currentCost - candidateCost) / temperature);
            if (acceptance > nextUniform())
            {
                current = i;
                currentCost = candidateCost;
            }
        }
        ++step;
        // The rounds run at 1.0, 0.575, 0.436 and so on, since step is already 2 here the first
        // time.
        temperature = std::exp(-0.2769 * step);
        if (evaluations > 99)
            break;
    }
    return best;
}

int OverlapSearch::exhaustiveSearch(int candidates) const
{
    int best = 0;
    float bestCost = 8999999488.0f;
    for (int i = 0; i < candidates; ++i)
    {
        const float c = cost(i);
        // The strict comparison keeps the earliest of equal candidates.
        if (c < bestCost)
        {
            best = i;
            bestCost = c;
        }
    }
    return best;
}

float OverlapSearch::cost(int candidate) const
{
    float sum = 0.0f;
    // The highest index read is candidate + length - 1, which stays inside the window because
    // candidate is below windowLength - length.
    for (int j = 0; j < length; ++j)
        sum += std::abs(referenceMono[static_cast<std::size_t>(j)] -
                        windowMono[static_cast<std::size_t>(candidate + j)]);
    return sum;
}
} // namespace vexolin::audioengine
