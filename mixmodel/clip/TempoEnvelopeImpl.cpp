/*
 * Presents a clip's speed points to the curve editor and keeps the clip's two speed maps in step:
 * edits go into the source map, from which the timeline map is rebuilt, so that index i names the
 * same point in both. While the key follows the tempo, pointsEdited first prepares a working copy
 * of the key points with one key point for each edited speed point. Each movePoint then updates
 * that key point and installs the whole copy in the clip. Removing a speed point looks up its key
 * point by position and pitch instead.
 */
#include "mixmodel/clip/TempoEnvelopeImpl.h"

#include "foundation/startup/NumericConstants.h"
#include "mixmodel/clip/ClipCurvePoints.h"
#include "mixmodel/clip/TimeStretchMode.h"

#include <algorithm>
#include <cmath>

namespace
{
float clampedSpeed(double speed)
{
    return static_cast<float>(
        std::clamp(speed, static_cast<double>(AudioClip::lowestSpeed), static_cast<double>(AudioClip::highestSpeed)));
}

float centsOfSpeed(double speed)
{
    // Speed 1 gives 0 cents and slower speeds give negative ones. The speed must be above 0, which
    // the lower limit on stored speeds provides.
    return static_cast<float>(startup::centsPerNaturalLog * std::log(speed));
}

bool keyFollowsTempo()
{
    return !timeStretchEnabled;
}
} // namespace

TempoEnvelopeImpl::TempoEnvelopeImpl(AudioClip& owner) : ClipEnvelope(owner)
{
}

double TempoEnvelopeImpl::speedOf(double normalised)
{
    // Spans 0.001 to 2.0, so normal speed lies at 0.999 / 1.999, about 0.4998, and not at the
    // exact middle.
    return 1.999 * normalised + 0.001;
}

double TempoEnvelopeImpl::normalisedOf(double speed)
{
    return (speed - 0.001) * startup::tempoEnvelopeScale;
}

juce::String& TempoEnvelopeImpl::getName(juce::String& out)
{
    return out = "Pitch";
}

int TempoEnvelopeImpl::getNumPoints()
{
    return static_cast<int>(clip.getTimelineSpeedMap().size());
}

void TempoEnvelopeImpl::getPoint(int index, double& position, double& value)
{
    const AudioClip::speed_entry& entry = clip.getTimelineSpeedMap().at(static_cast<std::size_t>(index));
    position = entry.position;
    value = normalisedOf(entry.speed);
}

int TempoEnvelopeImpl::findPointBefore(double position)
{
    return clipcurve::pointBefore(clip.getTimelineSpeedMap(), position, static_cast<std::int32_t>(position));
}

int TempoEnvelopeImpl::addPoint(double position, double value)
{
    const std::lock_guard guard(clip.getMapsLock());
    const float speed = clampedSpeed(speedOf(value));
    const auto timelinePosition = static_cast<std::int32_t>(std::nearbyint(position));
    // Taken before either map gains the point, so the new point cannot influence its own source
    // position.
    const std::int32_t sourcePosition = clipcurve::roundHalfUp(clip.localToSource(position));
    AudioClip::SpeedMap& timeline = clip.editTimelineSpeedMap();
    const std::size_t index = clipcurve::insertionIndex(timeline, timelinePosition);
    timeline.insert(timeline.begin() + static_cast<std::ptrdiff_t>(index), {timelinePosition, speed, 1});
    AudioClip::SpeedMap& source = clip.editSourceSpeedMap();
    source.insert(source.begin() + static_cast<std::ptrdiff_t>(clipcurve::insertionIndex(source, sourcePosition)),
                  {sourcePosition, speed, 1});
    // Replaces the timeline points by ones derived from the source map; the index found above is
    // what the caller gets.
    rebuildClipMaps();
    clip.sendSynchronousChangeMessage();
    return static_cast<int>(index);
}

bool TempoEnvelopeImpl::removePoint(int index)
{
    AudioClip::SpeedMap& source = clip.editSourceSpeedMap();
    if (index < 0 || static_cast<std::size_t>(index) >= source.size())
        return false;
    // A copy, because the search for the key point below needs the old position and speed after
    // the entry has been reset or erased.
    const AudioClip::speed_entry removed = source[static_cast<std::size_t>(index)];
    {
        const std::lock_guard guard(clip.getMapsLock());
        // The first point and points with tag 3 have to stay in the map, so removing one sets it
        // back to normal speed.
        if (index == 0 || removed.tag == 3)
            source[static_cast<std::size_t>(index)].speed = 1.0f;
        else if (removed.tag == 1)
            source.erase(source.begin() + index);
    }
    rebuildClipMaps();
    if (keyFollowsTempo())
    {
        AudioClip::SpeedMap keys = clip.getKeyPoints();
        // The key point belongs to the removed speed point if it has the same source position and,
        // within half a cent, the pitch that the old speed implies. A key point set to some other
        // pitch is left alone.
        const auto follower = std::find_if(keys.begin(), keys.end(), [&](const AudioClip::speed_entry& key) {
            return key.position == removed.position && std::abs(key.speed - centsOfSpeed(removed.speed)) <= 0.5f;
        });
        if (follower == keys.begin())
            follower->speed = 0.0f;
        else if (follower != keys.end())
            keys.erase(follower);
        clip.setKeyEnvelope(keys);
    }
    clip.sendSynchronousChangeMessage();
    return true;
}

bool TempoEnvelopeImpl::movePoint(int index, double& position, double& value)
{
    const AudioClip::SpeedMap& source = clip.getSourceSpeedMap();
    if (index < 0 || static_cast<std::size_t>(index) >= source.size())
        return false;
    const auto i = static_cast<std::size_t>(index);
    // The lower limit is the normalised form of speed 0.05: 1.999 * (0.049 / 1.999) + 0.001.
    value = std::clamp(value, 0.049 / 1.999, 1.0);
    // Points with tag 2 cannot be moved; the caller gets their actual position and value back so
    // that it can undo its own display.
    if (source[i].tag == 2)
    {
        getPoint(index, position, value);
        return false;
    }
    double sourcePosition = source[i].position;
    // The first point stays at source position 0 and a point with tag 3 stays where it is, so for
    // these only the speed changes. Others move, but not past their neighbours, which keeps the
    // map sorted and the index valid.
    if (i == 0)
        sourcePosition = 0.0;
    else if (source[i].tag != 3)
    {
        sourcePosition = std::trunc(clip.localToSource(position));
        sourcePosition = std::max(sourcePosition, static_cast<double>(source[i - 1].position));
        if (i + 1 < source.size())
            sourcePosition = std::min(sourcePosition, static_cast<double>(source[i + 1].position));
    }
    const float speed = clampedSpeed(speedOf(value));
    {
        const std::lock_guard guard(clip.getMapsLock());
        clip.editSourceSpeedMap()[i].position = clipcurve::roundHalfUp(sourcePosition);
        clip.editSourceSpeedMap()[i].speed = speed;
        rebuildClipMaps();
        // Known only after the rebuild, as timeline positions depend on the speeds; it can differ
        // from the position asked for.
        position = clip.getTimelineSpeedMap()[i].position;
        const auto follower = keyPointOfTempoPoint.find(index);
        if (keyFollowsTempo() && follower != keyPointOfTempoPoint.end())
        {
            // Overwriting in place keeps the size and order of the working copy, so the stored
            // indices hold for the next move of the same edit.
            workingKeyPoints[follower->second] = {clip.getSourceSpeedMap()[i].position, centsOfSpeed(speed), 1};
            clip.setKeyEnvelope(workingKeyPoints);
        }
    }
    clip.sendSynchronousChangeMessage();
    return true;
}

juce::String& TempoEnvelopeImpl::getValueText(juce::String& out, double value)
{
    const double speed = speedOf(value);
    return out = juce::String::formatted("%.1lf %% (%.1lf)", (speed - 1.0) * 100.0, speed * clip.getBpm());
}

double TempoEnvelopeImpl::getValueAt(double position)
{
    const double speed =
        clipcurve::valueAt(clip.getTimelineSpeedMap(), position, static_cast<std::int32_t>(position), 1.0);
    return normalisedOf(speed);
}

juce::String& TempoEnvelopeImpl::getValueTextAt(juce::String& out, double position)
{
    const double speed = speedOf(getValueAt(position));
    // Rounds to one decimal, halves upwards: speed 1.0234 gives floor(23.4 + 0.5) * 0.1, which is
    // 2.3 percent.
    const double percent = std::floor(1000.0 * (speed - 1.0) + 0.5) * 0.1;
    const double tempo = speed * clip.getTempoAt(clip.localToSource(position));
    return out = juce::String::formatted("%.1lf %% (%.1lf)", percent, tempo);
}

void TempoEnvelopeImpl::clear()
{
    // One lock covers both maps, so no other holder of it finds one emptied and the other not.
    const std::lock_guard guard(clip.getMapsLock());
    clip.editTimelineSpeedMap().clear();
    clip.editSourceSpeedMap().clear();
}

double TempoEnvelopeImpl::getLastValue(bool normalised)
{
    const AudioClip::SpeedMap& timeline = clip.getTimelineSpeedMap();
    const double speed = timeline.empty() ? 1.0 : timeline.back().speed;
    return normalised ? normalisedOf(speed) : speed;
}

void TempoEnvelopeImpl::pointsEdited(const int* pointIndices, int count)
{
    workingKeyPoints = clip.getKeyPoints();
    // Without this, a later movePoint could write to a key point chosen for an earlier edit.
    keyPointOfTempoPoint.clear();
    if (!keyFollowsTempo() || count <= 0)
        return;
    const AudioClip::SpeedMap& source = clip.getSourceSpeedMap();
    // The indices must be ascending: the first and last bound the edited range, and each insertion
    // in the loop below must not shift key points already recorded.
    const int first = pointIndices[0];
    const int last = pointIndices[count - 1];
    const bool hasBefore = first > 0;
    const bool hasAfter = static_cast<std::size_t>(last) + 1 < source.size();
    const std::int32_t low = hasBefore ? source[static_cast<std::size_t>(first) - 1].position : 0;
    // Both neighbours get a key point before anything is erased, since its value is read from the
    // curve as it still is. They pin the key outside the edited range while the points inside
    // move.
    if (hasBefore)
        addWorkingKeyPoint(low);
    if (hasAfter)
        addWorkingKeyPoint(source[static_cast<std::size_t>(last) + 1].position);
    // Clears the span between the neighbours for the new key points. With speed points at 0, 1000
    // and 3000 and the middle one edited, key points at 500 and 2000 go, those at 0 and 3000 stay,
    // and one is put in at 1000. Without a later neighbour the span runs to the end; without an
    // earlier one it includes position 0.
    std::erase_if(workingKeyPoints, [&](const AudioClip::speed_entry& key) {
        const bool belowHigh = !hasAfter || key.position < source[static_cast<std::size_t>(last) + 1].position;
        const bool keptAtLow = hasBefore && key.position == low;
        return key.position >= low && belowHigh && !keptAtLow;
    });
    for (int n = 0; n < count; ++n)
    {
        const AudioClip::speed_entry& edited = source.at(static_cast<std::size_t>(pointIndices[n]));
        const std::size_t at = clipcurve::insertionIndex(workingKeyPoints, edited.position);
        workingKeyPoints.insert(workingKeyPoints.begin() + static_cast<std::ptrdiff_t>(at),
                                {edited.position, centsOfSpeed(edited.speed), 1});
        keyPointOfTempoPoint[pointIndices[n]] = at;
    }
}

void TempoEnvelopeImpl::addWorkingKeyPoint(std::int32_t position)
{
    const bool present = std::any_of(workingKeyPoints.begin(), workingKeyPoints.end(),
                                     [&](const AudioClip::speed_entry& key) { return key.position == position; });
    if (present)
        return;
    const auto cents = static_cast<float>(clipcurve::valueAt(workingKeyPoints, position, position, 0.0));
    const std::size_t at = clipcurve::insertionIndex(workingKeyPoints, position);
    workingKeyPoints.insert(workingKeyPoints.begin() + static_cast<std::ptrdiff_t>(at), {position, cents, 1});
}

void TempoEnvelopeImpl::rebuildClipMaps()
{
    // addPoint and movePoint already hold this lock when they call here, so it has to be
    // recursive.
    const std::lock_guard guard(clip.getMapsLock());
    clip.rebuildTimelineSpeedMap();
    clip.commitSpeedMap();
}
