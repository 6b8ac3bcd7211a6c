/*
 * Works out where a dragged block may go, using only numbers. Snap points are gathered in a map
 * sorted by position, which lets the snap search look at a narrow window and move the winning
 * candidate onto its point. The move limits come from a single walk over the clips in start order,
 * which finds the crossfades and the clip before the dragged one.
 */
#include "mixeditor/timeline/DragArithmetic.h"

#include <algorithm>
#include <cmath>
#include <optional>

void addSnapPoint(SnapPoints& points, double position, int strength)
{
    points.emplace(position, strength);
}

void addGridLineSnapPoints(SnapPoints& points, const GridLines& lines, double origin, double from, double to)
{
    const auto first = std::lower_bound(lines.begin(), lines.end(), from,
                                        [](const GridLine& line, double position) { return line.position < position; });
    for (auto line = first; line != lines.end() && line->position < to; ++line)
        addSnapPoint(points, origin + line->position, line->isBeat ? 1 : 2);
}

int findSnap(const SnapPoints& points, std::vector<double>& candidates, double distance,
             const juce::ModifierKeys& mods)
{
    if (mods.isShiftDown() || mods.isCtrlDown() || mods.isAltDown())
        return -1;
    if (candidates.empty())
        return -1;
    // Only points within the distance of some candidate can snap: the scan keeps to their window.
    const auto [lowest, highest] = std::minmax_element(candidates.begin(), candidates.end());
    const auto first = points.lower_bound(*lowest - distance);
    const auto last = points.upper_bound(*highest + distance);
    double best = 1e100;
    int found = -1;
    double snappedTo = 0.0;
    for (auto point = first; point != last; ++point)
    {
        const auto& [position, strength] = *point;
        // With a distance of 10, a beat snaps a candidate less than 10 away and a subdivision one
        // less than 5 away; exactly at the limit nothing snaps.
        const double limit = strength == 1 ? distance : distance * 0.5;
        for (std::size_t i = 0; i < candidates.size(); ++i)
        {
            const double d = std::abs(position - candidates[i]);
            if (d < limit && d < best)
            {
                best = d;
                found = static_cast<int>(i);
                snappedTo = position;
            }
        }
    }
    if (found >= 0)
        candidates[static_cast<std::size_t>(found)] = snappedTo;
    return found;
}

double clampStart(double x, double length, double lower, double upper)
{
    if (x < lower)
        return lower;
    // In the range 0 to 100 a length of 30 holds x = 90 back to 70. A length of 120 would give
    // -20, so the inner max returns the lower bound instead.
    return std::min(x, std::max(lower, upper - length));
}

namespace
{
// Spans that only touch do not overlap.
bool overlap(const ClipSpan& a, const ClipSpan& b)
{
    return b.start < a.end && a.start < b.end;
}

// The crossfade regions between neighbours, and the clip that the dragged one follows.
struct CrossfadeWalk
{
    std::vector<ClipSpan> regions;
    std::optional<ClipSpan> before;
};

// Needs the clips sorted by start. The spans 0-100, 20-40 and 90-150 give the regions 20-40 and
// 90-100.
CrossfadeWalk walkCrossfades(const std::vector<ClipSpan>& clips, std::size_t dragged)
{
    CrossfadeWalk walk;
    if (clips.empty())
        return walk;
    ClipSpan previous = clips.front();
    for (std::size_t n = 1; n < clips.size(); ++n)
    {
        const ClipSpan& next = clips[n];
        if (overlap(previous, next))
            walk.regions.push_back({std::max(previous.start, next.start), std::min(previous.end, next.end)});
        else if (n == dragged)
            walk.before = previous;
        // The span reaching furthest right stays the one to compare with, so a clip inside it does
        // not hide its overlap with a later clip. A dragged clip that ends within it gets no clip
        // before.
        if (previous.end < next.end)
        {
            if (n == dragged)
                walk.before = previous;
            previous = next;
        }
    }
    return walk;
}
} // namespace

void narrowMoveLimits(const std::vector<ClipSpan>& clips, std::size_t dragged, bool covered, double& lower,
                      double& upper)
{
    if (dragged >= clips.size())
        return;
    const double start = clips[dragged].start;
    const CrossfadeWalk walk = walkCrossfades(clips, dragged);
    std::optional<ClipSpan> beforeStart; // the last region that starts before the clip
    std::optional<ClipSpan> afterStart;  // the first region that starts after it
    for (const ClipSpan& region : walk.regions)
    {
        // A region starting exactly at the clip's start, such as its own crossfade with the clip
        // before, counts as neither before nor after.
        if (region.start < start)
            beforeStart = region;
        else if (region.start > start && !afterStart)
            afterStart = region;
    }
    if (beforeStart)
        lower = beforeStart->end;
    if (covered)
    {
        if (afterStart)
            upper = afterStart->start;
    }
    else if (afterStart && walk.before)
    {
        // For clips 0-100, 300-600 (dragged) and 380-700, the next crossfade starts at 380 and may
        // move left by 280 until it meets the end at 100, so the start may go down to 300 - 280 =
        // 20.
        lower = std::max(lower, start - (afterStart->start - walk.before->end));
    }
}
