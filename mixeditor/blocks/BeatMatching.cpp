/*
 * Works out the speed changes that lay one clip's beats over those of the clip before it.
 * pairBeats couples the beats heard in a window, and buildSpeedList cuts the pairs into stretches
 * of steady tempo and gives each a speed. That working list holds positions on the next clip's
 * timeline; toSourceMap converts them to source positions and merges in the clip's later entries,
 * and keyPointsFor derives matching pitch points. Entries made here carry matchTag, by which
 * toSourceMap and withoutMatchEntries recognise those of a previous match.
 */
#include "mixeditor/blocks/BeatMatching.h"

#include "exchange/trackops/TrackOperations.h"

#include <cmath>

namespace beatmatch
{
namespace
{
// The running least-squares fit of a segment's beat intervals (y) against the distance of their end
// from the first paired beat (x).
struct IntervalFit
{
    int n = 0;
    double sx = 0.0, sy = 0.0, sxy = 0.0, sxx = 0.0;

    void add(double x, double y)
    {
        ++n;
        sx += x;
        sy += y;
        sxy += x * y;
        sxx += x * x;
    }
    // Needs at least two intervals with different x; with one, both numerator and denominator are
    // zero.
    double slope() const { return (sxy - sx * sy / n) / (sxx - sx * sx / n); }
    double intercept() const { return (sy - slope() * sx) / n; }
};

// The interval ending at pair q differs from the fitted line by more than the allowed percentage of
// the mean of the two.
bool deviates(const std::vector<BeatPair>& pairs, std::size_t q, const IntervalFit& fit)
{
    const double actual = pairs[q].previous - pairs[q - 1].previous;
    const double fromFirst = std::trunc(pairs[q].previous - pairs[0].previous);
    const double predicted = fit.slope() * fromFirst + fit.intercept();
    // The factor 200 is 100 percent over half the sum: 110 against a predicted 90 gives 20 * 200 /
    // 200 = 20 percent.
    return std::abs((actual - predicted) * 200.0 / (predicted + actual)) > maximumDeviationPercent;
}

// The source position, rounded half up, that the working list plays at the timeline position.
std::int32_t sourcePositionOf(std::int32_t timelinePosition, const AudioClip::SpeedMap& speeds)
{
    AudioClip::speed_map_cursor cursor{&speeds};
    return static_cast<std::int32_t>(
        std::floor(AudioClip::timelineToSource(timelinePosition, speeds, nullptr, cursor) + 0.5));
}

// Appends the entries of the segment from pair s to pair q: the speed that stretches the next
// clip's beats over the previous clip's, and unless it is the last segment the place where it ends.
void closeSegment(AudioClip::SpeedMap& speeds, const std::vector<BeatPair>& pairs, std::size_t s, std::size_t q,
                  bool final, double previousStart, double nextStart, bool trimmedAtStart)
{
    const double segmentLength = pairs[q].previous - pairs[s].previous;
    // Both ends are measured with the speeds set so far, so the ratio corrects the last speed
    // instead of replacing it. If the next clip's beats span 1050 frames where the previous clip's
    // span 1000, the ratio is 1.05 and the clip must play that much faster.
    const double ratio = (toMixPosition(pairs[q].next, nextStart, speeds) - toMixPosition(pairs[s].next, nextStart, speeds))
                         / segmentLength;
    // For a clip trimmed at its start, an entry at the first paired beat keeps the original speed
    // before that beat. It also makes the list longer than one, so the first entry is not
    // overwritten below; otherwise the new speed applies from the clip's beginning.
    if (speeds.size() == 1 && trimmedAtStart)
    {
        const double firstBeat = toMixPosition(pairs[0].next, nextStart, speeds) - nextStart;
        speeds.push_back({static_cast<std::int32_t>(firstBeat), speeds.front().speed, matchTag});
    }
    const AudioClip::speed_entry last = speeds.back();
    const auto speed = static_cast<float>(last.speed * ratio);
    if (speeds.size() == 1)
        speeds.front().speed = speed;
    // Each segment starts one frame after the last entry and repeats its speed at its end, which
    // holds the speed level in between.
    speeds.push_back({static_cast<std::int32_t>(last.position + 1.0), speed, matchTag});
    if (!final)
        speeds.push_back({static_cast<std::int32_t>(previousStart + pairs[q].previous - nextStart), speed, matchTag});
}
} // namespace

std::vector<BeatPair> pairBeats(const std::vector<BeatEntry>& previous, double previousStart,
                                const std::vector<BeatEntry>& next, double nextStart, double start, double end)
{
    std::vector<BeatPair> pairs;
    std::size_t matched = 0;
    for (const BeatEntry& beat : next)
    {
        const double heard = nextStart + beat.position;
        // The window includes its start and excludes its end.
        if (heard < start || heard >= end)
            continue;
        if (pairs.empty())
        {
            double best = 1e100;
            std::size_t i = 0;
            for (; i < previous.size(); ++i)
            {
                // Stops as soon as the distance no longer shrinks, which relies on ascending
                // beats. For a beat heard at 1000 and previous beats at 600, 950 and 1400 the
                // distances are 400, 50 and 450, so the search stops at index 2 and index 1 is the
                // match.
                const double distance = std::abs(heard - (previousStart + previous[i].position));
                if (distance >= best)
                    break;
                best = distance;
            }
            if (i == previous.size())
                return pairs; // the nearest beat would be the previous clip's last
            // Only the first pair is searched for; after it both lists advance one beat at a time,
            // so a beat absent from one list shifts all later pairs.
            matched = i - 1;
        }
        else if (++matched >= previous.size())
        {
            return pairs;
        }
        pairs.push_back({previous[matched].position, beat.position});
    }
    return pairs;
}

double toMixPosition(double logical, double nextStart, const AudioClip::SpeedMap& speeds)
{
    return nextStart + AudioClip::sourceToTimeline(logical, speeds, nullptr);
}

AudioClip::SpeedMap buildSpeedList(const std::vector<BeatPair>& pairs, double previousStart, double nextStart,
                                   bool trimmedAtStart)
{
    AudioClip::SpeedMap speeds{{0, 1.0f, 1}};
    if (pairs.empty())
        return speeds;
    const std::size_t k = pairs.size() - 1;
    std::size_t s = 0;
    IntervalFit fit;
    for (std::size_t c = s + 1; c <= k; ++c)
    {
        fit.add(pairs[c].previous - pairs[0].previous, pairs[c].previous - pairs[c - 1].previous);
        // A line needs two intervals, so fewer than three pairs leave the list at its single entry
        // of speed 1.
        if (fit.n < 2)
            continue;
        // Every new interval moves the fitted line, so all intervals of the open segment are
        // tested again. The first one that deviates ends the segment and belongs to it; the last
        // pair ends it in any case.
        for (std::size_t q = s + 1; q <= c; ++q)
        {
            if (!deviates(pairs, q, fit) && q != k)
                continue;
            closeSegment(speeds, pairs, s, q, q == k, previousStart, nextStart, trimmedAtStart);
            fit = {};
            s = q;
            c = q; // the walk goes on with the interval after q
            break;
        }
    }
    return speeds;
}

double alignmentOffset(const std::vector<BeatPair>& pairs, double previousStart, double nextStart,
                       const AudioClip::SpeedMap& speeds)
{
    // Positive when the next clip must move later: a previous beat at 10500 and its partner heard
    // at 10450 give 50. The pairs must not be empty.
    return previousStart + pairs.front().previous - toMixPosition(pairs.front().next, nextStart, speeds);
}

void appendFinalEntry(AudioClip::SpeedMap& speeds, double overlapEnd)
{
    speeds.push_back({static_cast<std::int32_t>(overlapEnd), speeds.back().speed, matchTag});
}

int matchedEnd(const AudioClip::SpeedMap& speeds)
{
    // Reads whichever entry is last, so the result changes once appendFinalEntry has run.
    return sourcePositionOf(speeds.back().position, speeds);
}

AudioClip::SpeedMap toSourceMap(const AudioClip::SpeedMap& speeds, const AudioClip::SpeedMap& current)
{
    AudioClip::SpeedMap map;
    for (const AudioClip::speed_entry& entry : speeds)
        map.push_back({sourcePositionOf(entry.position, speeds), entry.speed, entry.tag});
    const std::int32_t last = map.back().position;
    // Entries of an earlier match are dropped even beyond the new range, while the others there
    // survive.
    for (const AudioClip::speed_entry& entry : current)
        if (entry.position > last && entry.tag != matchTag)
            map.push_back(entry);
    // Comes last so that the kept entries are clamped along with the new ones.
    TrackOperations::clampSpeeds(map);
    return map;
}

AudioClip::SpeedMap keyPointsFor(const AudioClip::SpeedMap& sourceMap, int last, const AudioClip::SpeedMap& current)
{
    AudioClip::SpeedMap points;
    for (const AudioClip::speed_entry& entry : sourceMap)
    {
        if (entry.position > last)
            break;
        // The speed field of a key point holds cents: speed 1 gives 0 and speed 2 gives 1200. The
        // speed must be above zero for the logarithm.
        points.push_back({entry.position, static_cast<float>(1200.0 * std::log2(entry.speed)), entry.tag});
    }
    // Unlike toSourceMap, this keeps later points whatever their tag.
    for (const AudioClip::speed_entry& point : current)
        if (point.position > last)
            points.push_back(point);
    return points;
}

bool withoutMatchEntries(const AudioClip::SpeedMap& map, AudioClip::SpeedMap& pruned)
{
    // Emptied before the map is read, so the two arguments must be different lists.
    pruned.clear();
    for (const AudioClip::speed_entry& entry : map)
        if (entry.tag != matchTag)
            pruned.push_back(entry);
    return pruned.size() != map.size();
}

int roundToEven(double value)
{
    // In the default rounding mode 2.5 becomes 2 and 3.5 becomes 4.
    return static_cast<int>(std::nearbyint(value));
}

bool isMatchedAt(double previousSource, int marker, int blockSize)
{
    // A full block away no longer counts: with marker 1000 and block size 512, 1511.4 rounds to
    // 1511 and matches, 1511.5 rounds to 1512 and does not.
    return std::abs(roundToEven(previousSource) - marker) < blockSize;
}
} // namespace beatmatch
