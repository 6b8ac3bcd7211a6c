/*
 * Thins a list of onsets by letting strong ones swallow their neighbours, then rewrites the list
 * in place. Clusters are formed in order of strength, but the result is collected in index order,
 * so the marks keep their sequence. The neighbour search stops at the first mark too far away and
 * therefore needs marks sorted by position.
 */
#include "analysis/beatkit/OnsetMerge.h"

#include "analysis/beatkit/OnsetMarks.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <vector>

namespace
{
// Strongest first; the earlier mark on equal strengths.
std::vector<int> byFallingStrength(const COnsetMarks& marks)
{
    std::vector<int> order(static_cast<std::size_t>(marks.recordCount()));
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(),
                     [&](int a, int b) { return marks.record(a).value > marks.record(b).value; });
    return order;
}
} // namespace

void mergeOnsetClusters(COnsetMarks& marks, int mergeDistance)
{
    const int count = marks.recordCount();
    // A working copy in which 0 means already taken; the order of visits still follows the
    // untouched record values.
    std::vector<float> strength(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i)
        strength[static_cast<std::size_t>(i)] = marks.record(i).value;
    std::vector<bool> head(static_cast<std::size_t>(count), false);
    std::vector<float> clusterSum(static_cast<std::size_t>(count), 0.0f);

    float largest = 0.0f;
    for (const int e : byFallingStrength(marks))
    {
        // Strengths fall along this order, so nothing positive follows. Marks without positive
        // strength never head a cluster and vanish unless absorbed.
        if (!(marks.record(e).value > 0.0f))
            break;
        if (strength[static_cast<std::size_t>(e)] == 0.0f)
            continue; // already part of a stronger cluster
        float sum = strength[static_cast<std::size_t>(e)];
        const auto absorb = [&](int j) {
            if (head[static_cast<std::size_t>(j)])
                return;
            sum += strength[static_cast<std::size_t>(j)];
            strength[static_cast<std::size_t>(j)] = 0.0f;
        };
        const std::int64_t at = marks.record(e).position;
        // With a distance of 2205 and a head at 10000, a mark at 7796 is absorbed and one at 7795
        // is not. Marks already taken add 0, so no strength counts twice.
        for (int j = e - 1; j >= 0 && at - marks.record(j).position < mergeDistance; --j)
            absorb(j);
        for (int j = e + 1; j < count && marks.record(j).position - at < mergeDistance; ++j)
            absorb(j);
        head[static_cast<std::size_t>(e)] = true;
        strength[static_cast<std::size_t>(e)] = 0.0f;
        clusterSum[static_cast<std::size_t>(e)] = sum;
        largest = std::max(largest, sum);
    }

    std::vector<MarkRecord> merged;
    for (int i = 0; i < count; ++i)
        if (head[static_cast<std::size_t>(i)])
        {
            const float s = clusterSum[static_cast<std::size_t>(i)];
            // The strongest cluster gets 1 - exp(-3), about 0.95, and one with half its sum about
            // 0.78. A head exists only with a positive sum, so largest is not 0 here.
            merged.push_back({marks.record(i).position, 1.0f - std::exp(-3.0f * s / largest), 0.0f, 0.0f});
        }
    // The new marks are already copied out, so clearing is harmless to them; it also drops a
    // strength filter, whose indices would no longer fit.
    marks.clear();
    marks.replaceAll(merged.data(), static_cast<int>(merged.size()));
}
