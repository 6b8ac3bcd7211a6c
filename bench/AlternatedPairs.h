#pragma once

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

// Timing the program's work beside a peer's doing the same: the two run in turn, pair after pair,
// so that a loaded machine slows both alike; each row measures its own peer. Prints one row of
// seconds (min and median of each) and the ratios ours / peer of the mins and of the medians.
namespace alternated_pairs
{
inline double secondsOf(const std::function<void()>& work)
{
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

inline double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const std::size_t middle = values.size() / 2;
    return values.size() % 2 == 1 ? values[middle] : (values[middle - 1] + values[middle]) / 2.0;
}

inline void printHeader(const char* peerName)
{
    std::printf("%-28s %10s %10s %10s %10s %9s %9s\n", "case", "ours_min", "ours_med", "peer_min", "peer_med",
                "ratio_min", "ratio_med");
    std::printf("(seconds; peer: %s)\n", peerName);
}

// Runs ours and peer alternately, pairs times each, after one unmeasured pair; returns median ours / peer.
inline double compare(const std::string& name, int pairs, const std::function<void()>& ours,
                      const std::function<void()>& peer)
{
    ours();
    peer();
    std::vector<double> oursTimes, peerTimes;
    for (int pair = 0; pair < pairs; ++pair)
    {
        oursTimes.push_back(secondsOf(ours));
        peerTimes.push_back(secondsOf(peer));
    }
    const double oursMin = *std::min_element(oursTimes.begin(), oursTimes.end());
    const double peerMin = *std::min_element(peerTimes.begin(), peerTimes.end());
    const double oursMedian = median(oursTimes), peerMedian = median(peerTimes);
    std::printf("%-28s %10.4f %10.4f %10.4f %10.4f %9.3f %9.3f\n", name.c_str(), oursMin, oursMedian, peerMin,
                peerMedian, oursMin / peerMin, oursMedian / peerMedian);
    std::fflush(stdout);
    return oursMedian / peerMedian;
}
} // namespace alternated_pairs
