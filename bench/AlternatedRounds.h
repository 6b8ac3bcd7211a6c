#pragma once

#include <algorithm>
#include <vector>

// The middle value (the mean of the two middle ones for an even count); 0 for none.
inline double median(std::vector<double> values)
{
    if (values.empty())
        return 0.0;
    std::sort(values.begin(), values.end());
    const std::size_t middle = values.size() / 2;
    return values.size() % 2 == 1 ? values[middle] : (values[middle - 1] + values[middle]) / 2.0;
}

// The program's work and its peer's, timed in alternated rounds (ours first in even rounds, the
// peer first in odd ones) so that a drift in the machine's load falls on both alike.
struct AlternatedTimes
{
    std::vector<double> ours; // seconds per round
    std::vector<double> peer;

    // Per round: the peer's seconds over ours (above 1: the program is faster).
    std::vector<double> ratios() const
    {
        std::vector<double> perRound;
        for (std::size_t round = 0; round < ours.size(); ++round)
            perRound.push_back(ours[round] > 0.0 ? peer[round] / ours[round] : 0.0);
        return perRound;
    }
    double minRatio() const
    {
        const auto perRound = ratios();
        return perRound.empty() ? 0.0 : *std::min_element(perRound.begin(), perRound.end());
    }
    double medianRatio() const { return median(ratios()); }
};

// ours and peer each run one round and return the seconds it took (set-up left out).
template <typename Ours, typename Peer>
AlternatedTimes alternatedRounds(int rounds, Ours ours, Peer peer)
{
    AlternatedTimes times;
    for (int round = 0; round < rounds; ++round)
    {
        if (round % 2 == 0)
        {
            times.ours.push_back(ours());
            times.peer.push_back(peer());
        }
        else
        {
            times.peer.push_back(peer());
            times.ours.push_back(ours());
        }
    }
    return times;
}
