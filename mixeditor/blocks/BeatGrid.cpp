/*
 * Computes beat line spacing and positions and cleans up beat lists, without keeping any state. A
 * beat length feeds spacingFor, whose result tells linesFromBeats how to cut or skip intervals;
 * sortAndThin puts a list into ascending order.
 */
#include "mixeditor/blocks/BeatGrid.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace beatgrid
{
namespace
{
constexpr double finestExponent = -6.0;
constexpr double coarsestExponent = 6.0;
constexpr double secondsPerMinute = 60.0;
} // namespace

double beatLength(double sampleRate, double tempo)
{
    return tempo > 0.0 ? sampleRate * (secondsPerMinute / tempo) : std::numeric_limits<double>::infinity();
}

Spacing spacingFor(double minimumLength, double beatLength)
{
    const double beats = minimumLength / beatLength;
    // A track without tempo (an infinite beat) or a view without width gets the finest lines.
    const double exponent =
        beats > 0.0 ? std::clamp(std::ceil(std::log2(beats)), finestExponent, coarsestExponent) : finestExponent;
    // With a beat of 22050 frames, a minimum of 3000 gives exponent -2 and four subdivisions; a
    // minimum of 50000 gives exponent 2 and every fourth beat. One of the two numbers is always 1.
    const double linesApart = std::exp2(exponent);
    return {static_cast<int>(std::max(1.0 / linesApart, 1.0)), static_cast<int>(std::max(linesApart, 1.0))};
}

GridLines linesFromBeats(const std::vector<BeatEntry>& beats, Spacing spacing)
{
    GridLines lines;
    if (beats.size() < 2)
        return lines;
    lines.reserve((beats.size() - 1) * static_cast<std::size_t>(spacing.subdivisions)
                  / static_cast<std::size_t>(spacing.step) + 1);
    // Runs on across intervals, so a step of 4 keeps beats 0, 4, 8 and so on.
    long point = 0;
    for (std::size_t k = 0; k + 1 < beats.size(); ++k)
    {
        const double from = beats[k].position;
        const double length = beats[k + 1].position - from;
        for (int i = 0; i < spacing.subdivisions; ++i, ++point)
            if (point % spacing.step == 0)
                lines.push_back({from + length * i / spacing.subdivisions, i == 0});
    }
    return lines;
}

void sortAndThin(std::vector<BeatEntry>& beats, double sampleRate)
{
    if (beats.empty())
        return;
    std::stable_sort(beats.begin(), beats.end(),
                     [](const BeatEntry& a, const BeatEntry& b) { return a.position < b.position; });
    // Infinite when the first beat has no tempo; then only that beat is kept.
    const double halfBeat = beatLength(sampleRate, beats.front().tempo) / 2.0;
    std::size_t kept = 0;
    // Distance is measured from the last beat kept: with half a beat at 11025, positions 0, 6000,
    // 12000 become 0, 12000.
    for (std::size_t i = 1; i < beats.size(); ++i)
        if (beats[i].position - beats[kept].position >= halfBeat)
            beats[++kept] = beats[i];
    beats.resize(kept + 1);
}
} // namespace beatgrid
