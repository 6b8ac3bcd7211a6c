/*
 * Keeps a transition's fade curve as points sorted by position and answers queries for points,
 * values and their texts. Positions are stored as 32-bit fractions of the visible length, so the
 * curve stretches with the transition. Callers pass positions relative to its start and may ask
 * for the curve upside down. Rendering objects exist only after prepare; until then the crossfade
 * type is just remembered. The process method itself leaves its buffers untouched.
 */
#include "mixmodel/transitions/TransitionAudioProcess.h"

#include "audioengine/graph/TypeCode.h"
#include "mixmodel/archive/EventStreams.h"
#include "mixmodel/archive/TransitionArchiveIdentity.h"
#include "mixmodel/transitions/TransitionRenderState.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace
{
// Maps the fraction 1.0 to the largest 32-bit value.
constexpr double storedScale = 4294967295.0;

// The fraction must lie within 0 to 1, as fractionOf ensures; a larger one would not fit the
// integer. The cast truncates, so 0.5 becomes 2147483647.
std::uint32_t storedPosition(double fraction)
{
    return static_cast<std::uint32_t>(fraction * storedScale);
}

// Applying it twice restores the value, so the same call serves reading and writing: 0.25 becomes
// 0.75 and back.
double mirrored(double value, bool inverted)
{
    return inverted ? 1.0 - value : value;
}
} // namespace

TransitionAudioProcess::TransitionAudioProcess() : PositionedEvent(false), AudioProcess("Transition") {}

TransitionAudioProcess::~TransitionAudioProcess() = default;

bool TransitionAudioProcess::readFromStream(std::iostream& stream, unsigned flags)
{
    const std::lock_guard guard(lock);
    const bool read = readEventFromStream(stream, flags, "transition", *this);
    // Marked even when reading fails, since points may have changed before the failure.
    markPointsChanged();
    return read;
}

void TransitionAudioProcess::writeToStream(std::iostream& stream, unsigned flags)
{
    writeEventToStream(stream, flags, "transition", *this);
}

juce::String TransitionAudioProcess::getTypeName()
{
    return "Transition";
}

// Builds the render state on the first call and keeps it on later ones. Both lanes get the
// crossfade type before the state is put in place under the lock, so no other thread holding the
// lock sees it half set up.
bool TransitionAudioProcess::prepare(int, bool)
{
    if (renderState == nullptr)
    {
        auto created = std::make_unique<RenderState>(*this);
        created->firstLane.setCrossfadeType(CrossfadeType);
        created->secondLane.setCrossfadeType(CrossfadeType);
        const std::lock_guard guard(lock);
        renderState = std::move(created);
    }
    return true;
}

void TransitionAudioProcess::process(vexolin::audioengine::AudioProcessBuffer&, vexolin::audioengine::AudioProcessBuffer&,
                                     vexolin::audioengine::BlockContext*, vexolin::audioengine::EventBuffer*)
{
}

std::uint32_t TransitionAudioProcess::getTypeCode() const
{
    return vexolin::audioengine::typeCode("tran");
}

// The stored value serves a later prepare; lanes that already exist are updated directly.
void TransitionAudioProcess::setCrossfadeType(int type)
{
    CrossfadeType = type;
    if (renderState != nullptr)
    {
        renderState->firstLane.setCrossfadeType(type);
        renderState->secondLane.setCrossfadeType(type);
    }
}

int TransitionAudioProcess::getCrossfadeType() const
{
    return renderState != nullptr ? renderState->firstLane.getCrossfadeType() : CrossfadeType;
}

// Returns null before prepare. The envelope belongs to the render state, so the pointer must not
// be deleted or outlive it.
Envelope* TransitionAudioProcess::getFadeEnvelope(bool fadeIn)
{
    if (renderState == nullptr)
        return nullptr;
    return fadeIn ? &renderState->fadeIn : &renderState->fadeOut;
}

juce::String TransitionAudioProcess::getEnvelopeName() const
{
    return "Transition";
}

int TransitionAudioProcess::getNumPoints()
{
    return static_cast<int>(points.size());
}

// Position 2000 in a length of 8000 gives 0.25; positions outside the span go to its nearest edge.
// A zero length gives 0 instead of a division by zero.
double TransitionAudioProcess::fractionOf(double position)
{
    const double length = getVisibleLength();
    return length > 0.0 ? std::clamp(position / length, 0.0, 1.0) : 0.0;
}

double TransitionAudioProcess::positionOf(std::uint32_t stored)
{
    return std::clamp(stored / storedScale, 0.0, 1.0) * getVisibleLength();
}

// An index out of range leaves both outputs as they were, so callers must set them beforehand, as
// getPointValueText does.
void TransitionAudioProcess::getPoint(int index, double& position, double& value, bool inverted)
{
    if (index < 0 || index >= getNumPoints())
        return;
    const FadePoint& point = points[static_cast<std::size_t>(index)];
    position = positionOf(point.first);
    value = mirrored(point.second, inverted);
}

// Searches from the back for the last point at or before the position. With points at 0, 0.5 and
// 1, the fraction 0.6 gives index 1; -1 means no such point.
int TransitionAudioProcess::findPointBefore(double position)
{
    const std::lock_guard guard(lock);
    const double fraction = fractionOf(position);
    for (int i = getNumPoints() - 1; i >= 0; --i)
        if (points[static_cast<std::size_t>(i)].first / storedScale <= fraction)
            return i;
    return -1;
}

// Expects the caller to hold the lock. A point already at this stored position gets the new value
// instead of a twin; otherwise insertion keeps the order that the binary searches rely on.
int TransitionAudioProcess::putPoint(double position, double value)
{
    const std::uint32_t stored = storedPosition(fractionOf(position));
    auto place = std::lower_bound(points.begin(), points.end(), stored,
                                  [](const FadePoint& p, std::uint32_t s) { return p.first < s; });
    if (place != points.end() && place->first == stored)
        place->second = static_cast<float>(value);
    else
        place = points.insert(place, {stored, static_cast<float>(value)});
    return static_cast<int>(place - points.begin());
}

int TransitionAudioProcess::addPoint(double position, double value, bool inverted)
{
    const std::lock_guard guard(lock);
    markPointsChanged();
    return putPoint(position, mirrored(value, inverted));
}

// The two end points cannot be removed.
bool TransitionAudioProcess::removePoint(int index)
{
    if (index == 0 || index == getNumPoints() - 1)
        return false;
    const std::lock_guard guard(lock);
    // Checked again because the earlier test ran without the lock.
    if (index < 0 || index >= getNumPoints())
        return false;
    points.erase(points.begin() + index);
    markPointsChanged();
    return true;
}

// The first point stays at the start, the last at the end, any other between its neighbours.
bool TransitionAudioProcess::movePoint(int index, double& position, double& value, bool inverted)
{
    const int count = getNumPoints();
    if (index < 0 || index >= count)
        return false;
    // Position and value are also outputs: the caller gets back the clamped value and the position
    // actually used.
    double fraction = fractionOf(position);
    value = std::clamp(value, 0.0, 1.0);
    // With neighbours at 0.25 and 0.75, a drag to 0.9 stops at 0.75, so points never change order.
    if (index == 0)
        fraction = 0.0;
    else if (index == count - 1)
        fraction = 1.0;
    else
        fraction = std::clamp(fraction, points[std::size_t(index) - 1].first / storedScale,
                              points[std::size_t(index) + 1].first / storedScale);
    {
        const std::lock_guard guard(lock);
        points[static_cast<std::size_t>(index)] = {storedPosition(fraction),
                                                   static_cast<float>(mirrored(value, inverted))};
        markPointsChanged();
    }
    position = fraction * getVisibleLength();
    return true;
}

// Works on its own copies, so corrections by movePoint do not reach the caller.
bool TransitionAudioProcess::setPoint(int index, double position, double value, bool inverted)
{
    return movePoint(index, position, value, inverted);
}

juce::String TransitionAudioProcess::getPointValueText(int index, bool inverted)
{
    double position = 0.0, value = 0.0;
    getPoint(index, position, value, inverted);
    return formatValue(value);
}

// Rounds to whole percent, padded to three digits so that texts line up: 0.5 gives 50 after one
// space.
juce::String TransitionAudioProcess::formatValue(double value)
{
    char text[32];
    std::snprintf(text, sizeof text, "%3d%%", static_cast<int>(std::nearbyint(value * 100.0)));
    return text;
}

// Interpolates linearly between the points around the position. With value 0 at fraction 0 and 1
// at 0.5, the fraction 0.25 gives about 0.5. Before the first point, or without points, the
// uninverted value is 0; from the last point on, its value holds.
double TransitionAudioProcess::getValueAt(double position, bool inverted)
{
    const std::uint32_t stored = storedPosition(fractionOf(position));
    const auto after = std::upper_bound(points.begin(), points.end(), stored,
                                        [](std::uint32_t s, const FadePoint& p) { return s < p.first; });
    if (after == points.begin())
        return mirrored(0.0, inverted);
    const FadePoint& at = *std::prev(after);
    if (after == points.end())
        return mirrored(at.second, inverted);
    // The divisor cannot be zero, because upper_bound puts the position at or after one point and
    // strictly before the other.
    const double share = double(stored - at.first) / double(after->first - at.first);
    return mirrored(at.second + (after->second - at.second) * share, inverted);
}

juce::String TransitionAudioProcess::getValueTextAt(double position, bool inverted)
{
    return formatValue(getValueAt(position, inverted));
}

void TransitionAudioProcess::clearPoints()
{
    const std::lock_guard guard(lock);
    points.clear();
}

void TransitionAudioProcess::invertFade()
{
    const std::lock_guard guard(lock);
    // Only values flip, 0.2 becoming 0.8; positions and order stay.
    for (FadePoint& point : points)
        point.second = 1.0f - point.second;
    markPointsChanged();
}

double TransitionAudioProcess::getLastValue(bool inverted)
{
    return points.empty() ? 0.0 : mirrored(points.back().second, inverted);
}

// Does nothing before prepare, when there is no render state to notify.
void TransitionAudioProcess::markPointsChanged()
{
    if (renderState != nullptr)
        renderState->pointsChanged = true;
}
