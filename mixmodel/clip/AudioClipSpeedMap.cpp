// The clip's speed map and key points: conversions between timeline and source positions, the
// commits that stage the maps for the render, the render's hand-over and its key look-up, and the
// conversions that loading applies.
#include "mixmodel/clip/AudioClip.h"

#include <cmath>

namespace
{
// Source samples covered from entry i of the list to the next.
double segmentDistance(const AudioClip::SpeedMap& list, std::size_t i)
{
    // The speed changes linearly between entries, so the average speed times the length is exact:
    // from 1.0 at 0 to 2.0 at 1000 covers 1500 source samples.
    const AudioClip::speed_entry& e = list[i];
    const AudioClip::speed_entry& f = list[i + 1];
    return (f.position - e.position) * (static_cast<double>(e.speed) + f.speed) / 2.0;
}

// Half the rate at which the speed changes along the segment from entry i; 0 after the last.
double halfSlope(const AudioClip::SpeedMap& list, std::size_t i)
{
    if (i + 1 >= list.size())
        return 0.0;
    // At least 1, so that two entries at the same position do not divide by 0.
    const double length = std::max(list[i + 1].position - list[i].position, 1);
    return (static_cast<double>(list[i + 1].speed) - list[i].speed) / (2.0 * length);
}

// Inserts before each point but the first the previous point's value one sample earlier, so a
// held value ends where the next point begins. Points out of order get nothing inserted.
void holdValuesUntilNextPoint(AudioClip::SpeedMap& list)
{
    AudioClip::SpeedMap ramps;
    for (std::size_t i = 0; i < list.size(); ++i)
    {
        // Speed 1 at 0 and speed 2 at 1000 become points at 0, 999 and 1000, the middle one with
        // speed 1. Points at the same position get nothing between them.
        if (i > 0 && list[i].position - 1 >= list[i - 1].position)
            ramps.push_back({list[i].position - 1, list[i - 1].speed, list[i].tag});
        ramps.push_back(list[i]);
    }
    list = std::move(ramps);
}

bool within(double a, double b, double tolerance)
{
    return std::abs(a - b) <= tolerance;
}

// The speed at which a resampled track rises by the cents.
double speedOfCents(double cents)
{
    return std::exp2(cents / 1200.0);
}
} // namespace

// Turns a timeline position, counted from the clip's start, into a source position. The cursor
// remembers the entry last used and the source distance up to it, so nearby calls walk few
// entries; it must belong to this list. The speed is multiplied into speedOut, not assigned.
double AudioClip::timelineToSource(double t, const SpeedMap& list, double* speedOut, speed_map_cursor& cursor)
{
    if (list.empty())
        return t;
    while (cursor.entry > 0 && list[cursor.entry].position > t)
    {
        --cursor.entry;
        // Entry 0 resets the sum to exactly 0, which drops rounding errors left by repeated adding
        // and subtracting.
        cursor.accumulated = cursor.entry == 0 ? 0.0 : cursor.accumulated - segmentDistance(list, cursor.entry);
    }
    while (cursor.entry + 1 < list.size() && list[cursor.entry + 1].position <= t)
    {
        cursor.accumulated += segmentDistance(list, cursor.entry);
        ++cursor.entry;
    }
    const speed_entry& e = list[cursor.entry];
    const double d = t - e.position;
    const double m = halfSlope(list, cursor.entry);
    if (speedOut != nullptr)
        *speedOut *= e.speed + 2.0 * m * d;
    // With speed 1.0 at 0 and 2.0 at 1000, t = 500 has m = 0.0005 and gives 500 + 125 = 625, at a
    // speed of 1.5.
    return cursor.accumulated + e.speed * d + m * d * d;
}

double AudioClip::sourceToTimeline(double s, const SpeedMap& list, speed_map_cursor* cursor)
{
    if (list.empty())
        return 0.0;
    // The walk goes forward only, so calls that share a cursor must come with rising source
    // positions; without a cursor it starts at the first entry.
    speed_map_cursor walk = cursor != nullptr ? *cursor : speed_map_cursor{&list};
    while (walk.entry + 1 < list.size() && walk.accumulated + segmentDistance(list, walk.entry) <= s)
    {
        walk.accumulated += segmentDistance(list, walk.entry);
        ++walk.entry;
    }
    if (cursor != nullptr)
        *cursor = walk;
    const speed_entry& e = list[walk.entry];
    const double diff = s - walk.accumulated;
    const double m = halfSlope(list, walk.entry);
    // Solves the quadratic of timelineToSource for the distance: 625 gives (1.5 - 1) / 0.001 =
    // 500. A nearly flat slope would divide by almost 0 and is treated as constant speed.
    if (std::abs(m) > 1e-10)
        return e.position + (std::sqrt(static_cast<double>(e.speed) * e.speed + 4.0 * m * diff) - e.speed) / (2.0 * m);
    return e.position + diff / e.speed;
}

double AudioClip::sourceToGlobal(double x, const SpeedMap& list, speed_map_cursor* cursor)
{
    return Start + sourceToTimeline(x, list, cursor);
}

double AudioClip::sourceToGlobal(double x, speed_map_cursor& cursor)
{
    return sourceToGlobal(x, timelineSpeedMap, &cursor);
}

double AudioClip::toTimelinePosition(double eventPosition)
{
    return Start + sourceToTimeline(eventPosition, timelineSpeedMap, nullptr);
}

double AudioClip::toEventPosition(double timelinePosition)
{
    return localToSource(timelinePosition - Start);
}

double AudioClip::localToSource(double t)
{
    const std::lock_guard guard(mapsLock);
    // A fresh cursor for each call, so positions may be asked for in whatever order.
    speed_map_cursor cursor{&timelineSpeedMap};
    return timelineToSource(t, timelineSpeedMap, nullptr, cursor);
}

AudioClip::speed_map_cursor AudioClip::getSpeedMapCursor() const
{
    return speed_map_cursor{&timelineSpeedMap};
}

void AudioClip::setSpeedMap(const SpeedMap& list)
{
    // The source map is the one given, and the timeline map is derived from it; the commit comes
    // last because it stages the derived map.
    sourceSpeedMap = list;
    rebuildTimelineSpeedMap();
    commitSpeedMap();
}

void AudioClip::setKeyEnvelope(const SpeedMap& list)
{
    keyPoints = list;
    commitKeyEnvelope();
}

void AudioClip::setSpeedEntryTag(int index, int tag)
{
    // The index means the same entry in both maps, and at() throws when it is out of range.
    // Nothing is staged, so the render's map keeps its old tag until a later commit.
    timelineSpeedMap.at(static_cast<std::size_t>(index)).tag = tag;
    sourceSpeedMap.at(static_cast<std::size_t>(index)).tag = tag;
}

void AudioClip::rebuildTimelineSpeedMap()
{
    SpeedMap timeline;
    double accumulated = 0.0;
    for (std::size_t i = 0; i < sourceSpeedMap.size(); ++i)
    {
        const speed_entry& entry = sourceSpeedMap[i];
        if (i == 0)
        {
            timeline.push_back(entry);
            continue;
        }
        const speed_entry& previous = sourceSpeedMap[i - 1];
        // Source distance divided by average speed: 1500 samples from speed 1 to 2 take 1000 on
        // the timeline. The sum stays unrounded, so rounding the stored positions does not add up
        // over many entries.
        accumulated += (entry.position - previous.position) / ((static_cast<double>(previous.speed) + entry.speed) / 2.0);
        timeline.push_back({static_cast<std::int32_t>(std::floor(accumulated + 0.5)), entry.speed, entry.tag});
    }
    timelineSpeedMap = std::move(timeline);
}

void AudioClip::commitSpeedMap()
{
    const std::lock_guard guard(mapsLock);
    // A stored length other than 0 takes precedence over the source's own. The clip's timeline
    // length follows from it and the new map, so it changes with the speed.
    const double length = storedLength != 0.0 ? storedLength : getSourceLength();
    setLength(sourceToTimeline(length, timelineSpeedMap, nullptr));
    stagedSpeedMap = timelineSpeedMap;
    speedMapPending = true;
}

void AudioClip::commitKeyEnvelope()
{
    const std::lock_guard guard(mapsLock);
    // Key points lie at source positions, so unlike a new speed map they leave the clip's length
    // alone.
    stagedKeyPoints = keyPoints;
    keyPointsPending = true;
}

void AudioClip::takeStagedMaps()
{
    // The render must not wait for an edit in progress. If the lock is taken, the pending flags
    // stay set and the next block tries again.
    const std::unique_lock guard(mapsLock, std::try_to_lock);
    if (!guard.owns_lock())
        return;
    if (speedMapPending)
    {
        // Swapping avoids copying the list during the render; the old one stays behind until the
        // next commit overwrites it.
        renderSpeedMap.swap(stagedSpeedMap);
        speedMapPending = false;
        // The old entry index and distance belong to the replaced list and could point past the
        // end of the new one.
        renderSpeedCursor = speed_map_cursor{&renderSpeedMap};
    }
    if (keyPointsPending)
    {
        renderKeyPoints.swap(stagedKeyPoints);
        keyPointsPending = false;
        renderKeyCursor = speed_map_cursor{&renderKeyPoints};
    }
}

// Gives the key in cents at a source position. False means that no separate key handling is
// needed: there are no key points, or they match the pitch that plain resampling at the map's
// speed produces.
bool AudioClip::keyAt(double p, float* cents)
{
    if (renderKeyPoints.empty())
        return false;
    std::size_t& k = renderKeyCursor.entry;
    while (k > 0 && renderKeyPoints[k].position > p)
        --k;
    while (k + 1 < renderKeyPoints.size() && renderKeyPoints[k + 1].position <= p)
        ++k;
    const speed_entry& g = renderKeyPoints[k];
    const bool hasNextKey = k + 1 < renderKeyPoints.size();

    const double tolerance = std::exp2(1.0 / 600.0) - 1.0;
    const std::size_t s = renderSpeedCursor.entry;
    // Tests whether both segments start together, within 2 source samples, and the key equals the
    // speed's own pitch, as 1200 cents does at speed 2.
    if (!renderSpeedMap.empty() && within(renderSpeedCursor.accumulated, g.position, 2.0) &&
        within(renderSpeedMap[s].speed, speedOfCents(g.speed), tolerance))
    {
        const bool hasNextSpeed = s + 1 < renderSpeedMap.size();
        // Both values hold from here to the end, so a match at the start is enough.
        if (!hasNextSpeed && !hasNextKey)
            return false;
        if (hasNextSpeed && hasNextKey)
        {
            const speed_entry& nextKey = renderKeyPoints[k + 1];
            const double nextSpeedSource = renderSpeedCursor.accumulated + segmentDistance(renderSpeedMap, s);
            // Both segments change towards a next point, so they must also agree there.
            if (within(nextSpeedSource, nextKey.position, 2.0) &&
                within(renderSpeedMap[s + 1].speed, speedOfCents(nextKey.speed), tolerance))
                return false;
        }
    }
    if (!hasNextKey)
    {
        *cents = g.speed;
        return true;
    }
    // The walk above leaves the next point after p. From 0 cents at 0 to 100 cents at 1000, p =
    // 250 gives 25.
    const speed_entry& next = renderKeyPoints[k + 1];
    *cents = static_cast<float>(g.speed + (next.speed - g.speed) * (p - g.position) / (next.position - g.position));
    return true;
}

void AudioClip::convertStepMapsToRamps()
{
    // The held values are now written out as points, so the maps must no longer be read as
    // stepped.
    NonInterpolated = false;
    holdValuesUntilNextPoint(timelineSpeedMap);
    holdValuesUntilNextPoint(keyPoints);
}

void AudioClip::deriveKeyPointsFromSpeedMap()
{
    // Each key is the pitch its speed produces, 1200 cents for speed 2, so resampling keeps
    // sounding as before. The points are appended to those already there.
    for (const speed_entry& entry : timelineSpeedMap)
        keyPoints.push_back({static_cast<std::int32_t>(localToSource(entry.position)),
                             static_cast<float>(1200.0 * std::log2(entry.speed)), 1});
}

void AudioClip::rebuildSourceSpeedMapFromTimeline()
{
    SpeedMap source;
    // The reverse of rebuildTimelineSpeedMap, rounded to the nearest sample, with speeds and tags
    // kept.
    for (const speed_entry& entry : timelineSpeedMap)
        source.push_back({static_cast<std::int32_t>(std::floor(localToSource(entry.position) + 0.5)), entry.speed,
                          entry.tag});
    sourceSpeedMap = std::move(source);
}

void AudioClip::raiseStoredSpeeds()
{
    for (speed_entry& entry : timelineSpeedMap)
        if (!(entry.speed > 0.0f))
            entry.speed = lowestSpeed;
}
