#pragma once

#include <array>
#include <cstdint>

namespace vexolin::audioengine
{
// Finds where a window of new input best continues a reference (the old segment's continuation
// around a splice), by the sum of absolute differences of the mono mixes. The annealing mode
// evaluates at most about 100 of the candidates, drawn from a fixed random sequence (seed 1) that
// runs on for the life of the search, so a given call sequence always gives the same offsets.
class OverlapSearch
{
public:
    enum Mode : std::int32_t
    {
        none = 0,
        annealing = 1,
        exhaustive = 2,
    };
    static constexpr int maxWindow = 2000;

    explicit OverlapSearch(Mode mode = annealing);

    // reference and window are two channels each; windowLength <= maxWindow, referenceLength <
    // windowLength. Returns the best candidate's offset from the window's centre candidate.
    int search(const float* const reference[2], int referenceLength, const float* const window[2],
               int windowLength);

private:
    // About uniform in [0, 1).
    double nextUniform();
    int anneal(int candidates);
    int exhaustiveSearch(int candidates) const;
    // A candidate in [0, last] near centre, the spread shrinking with the temperature.
    int draw(int centre, int last, double temperature);
    float cost(int candidate) const;

    Mode mode;
    std::uint32_t randomState = 1;
    int length = 0;
    std::array<float, maxWindow> referenceMono{};
    std::array<float, maxWindow> windowMono{};
    std::array<float, maxWindow> costCache{};
    std::array<int, maxWindow> visits{};
};
} // namespace vexolin::audioengine
