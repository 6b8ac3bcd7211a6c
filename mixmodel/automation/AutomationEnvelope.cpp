// The editor's view of one automated parameter's points.
#include "foundation/parameter/ParameterBase.h"
#include "mixmodel/automation/AutomatedAudioProcess.h"
#include "mixmodel/automation/AutomationShared.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

using AutomationEnvelope = AutomatedAudioProcess::AutomationEnvelope;

// Reads the leading number of the text, so "-6.0 dB" gives -6. Text that does not begin with a
// number leaves the result at 0. The parameter must be bound.
double AutomatedAudioProcess::AutomationItem::displayValue(double normalisedValue) const
{
    double value = 0.0;
    std::sscanf(parameter->getTextForNormalized(normalisedValue).c_str(), "%lf", &value);
    return value;
}

// Stores references only, so the item must outlive the curve; its owner erases the two together.
AutomationEnvelope::AutomationEnvelope(AutomationItem& item) : item(item), lock(automationLock())
{
}

juce::String& AutomationEnvelope::getName(juce::String& out)
{
    out = item.parameter->getName();
    return out;
}

int AutomationEnvelope::getNumPoints()
{
    return static_cast<int>(item.points.size());
}

// The index is not checked here; it must lie between 0 and getNumPoints() - 1.
void AutomationEnvelope::getPoint(int index, double& position, double& value)
{
    position = item.points[static_cast<std::size_t>(index)].position;
    value = item.points[static_cast<std::size_t>(index)].value;
}

// Relies on the points being sorted by position. Among points at one position it picks the last:
// with points at 0, 100 and 100, position 100 gives 2 and 99 gives 0. An empty list, or a position
// before the first point, gives -1.
int AutomationEnvelope::findPointBefore(double position)
{
    int found = -1;
    for (int i = 0; i < getNumPoints() && item.points[static_cast<std::size_t>(i)].position <= position; ++i)
        found = i;
    return found;
}

// The position is cut to a whole sample and the point goes behind others at that position, which
// keeps the list sorted: adding 100.7 to points at 0, 100 and 200 stores 100 and returns 2.
int AutomationEnvelope::addPoint(double position, double value)
{
    const StoredPoint point{static_cast<std::int32_t>(position), static_cast<float>(value)};
    const std::lock_guard guard(lock);
    const auto at = std::upper_bound(item.points.begin(), item.points.end(), point.position,
                                     [](std::int32_t x, const StoredPoint& p) { return x < p.position; });
    const auto inserted = item.points.insert(at, point);
    // Indices have shifted, so the render's cursor goes back to the start and walks to its place
    // from there.
    item.cursor = 0;
    return static_cast<int>(inserted - item.points.begin());
}

int AutomationEnvelope::addPointFromText(double position, const std::string& valueText)
{
    return addPoint(position, item.parameter->stringToNormalized(valueText));
}

// Index 0 is refused, so removing single points never empties a curve; clear does that.
bool AutomationEnvelope::removePoint(int index)
{
    const std::lock_guard guard(lock);
    if (index < 1 || item.points.size() < 2 || index >= getNumPoints())
        return false;
    item.points.erase(item.points.begin() + index);
    item.cursor = 0;
    return true;
}

// The first point is pinned at 0; any other stays between its neighbours (the last has no upper
// bound).
bool AutomationEnvelope::movePoint(int index, double& position, double& value)
{
    if (index < 0 || index >= getNumPoints())
        return false;
    const auto i = static_cast<std::size_t>(index);
    // Snapping comes before clamping, so a snapped value cannot end up outside 0 to 1. Through the
    // references the caller gets back the value and position actually used.
    value = std::clamp(item.parameter->snapNormalized(value), 0.0, 1.0);
    double lower = 0.0;
    double upper = 0.0;
    if (i > 0)
    {
        lower = item.points[i - 1].position;
        upper = i + 1 < item.points.size() ? item.points[i + 1].position : std::numeric_limits<std::int32_t>::max();
    }
    // Bounds are inclusive, so neighbours may share a position: a point between 100 and 200 that
    // is dragged to 250 stops at 200. Truncating first makes the reported position equal the
    // stored integer.
    position = std::trunc(std::clamp(position, lower, upper));
    const std::lock_guard guard(lock);
    item.points[i] = {static_cast<std::int32_t>(position), static_cast<float>(value)};
    item.cursor = 0;
    return true;
}

// The arguments are copies, so the caller does not see how movePoint adjusted them.
bool AutomationEnvelope::setPoint(int index, double position, double value)
{
    return movePoint(index, position, value);
}

// Compares positions and values exactly and leaves the parameters out, so curves of two different
// parameters can be equal.
bool AutomationEnvelope::equals(const Envelope& other)
{
    const auto* automation = dynamic_cast<const AutomationEnvelope*>(&other);
    if (automation == nullptr || automation->item.points.size() != item.points.size())
        return false;
    return std::equal(item.points.begin(), item.points.end(), automation->item.points.begin(),
                      [](const StoredPoint& a, const StoredPoint& b) {
                          return a.position == b.position && a.value == b.value;
                      });
}

juce::String& AutomationEnvelope::getPointValueText(juce::String& out, int index)
{
    return getValueText(out, item.points[static_cast<std::size_t>(index)].value);
}

juce::String& AutomationEnvelope::getValueText(juce::String& out, double value)
{
    out = item.parameter->getTextForNormalized(value);
    return out;
}

// Interpolates between the points around the position: from 0.2 at 100 to 0.6 at 200, position 150
// gives about 0.4. A discrete parameter holds each value until the next point, and the last value
// holds onwards. Before the first point the result is 0.
double AutomationEnvelope::getValueAt(double position)
{
    const int before = findPointBefore(position);
    if (before < 0)
        return 0.0;
    const auto i = static_cast<std::size_t>(before);
    const StoredPoint& at = item.points[i];
    if (i + 1 == item.points.size() || isStepped())
        return at.value;
    const StoredPoint& next = item.points[i + 1];
    const double span = static_cast<double>(next.position) - at.position;
    const double w = span > 0 ? (position - at.position) / span : 1.0;
    return at.value + (next.value - at.value) * w;
}

juce::String& AutomationEnvelope::getValueTextAt(juce::String& out, double position)
{
    return getValueText(out, getValueAt(position));
}

bool AutomationEnvelope::isStepped()
{
    return item.parameter->isDiscrete();
}

// Leaves the item in the map without points; the render then skips it and the parameter keeps its
// value.
void AutomationEnvelope::clear()
{
    const std::lock_guard guard(lock);
    item.points.clear();
    item.cursor = 0;
}

// An empty curve answers with the parameter's present value instead, so back() is never called on
// an empty list.
double AutomationEnvelope::getLastValue(bool normalised)
{
    const double value = item.points.empty() ? item.parameter->getNormalisedValue() : item.points.back().value;
    return normalised ? value : item.displayValue(value);
}
