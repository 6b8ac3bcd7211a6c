// The audio-thread side of an automated process: parameters from the curves, then the chain, with
// a dry/processed crossfade on the blocks where the span begins and ends.
#include "audioengine/buffers/AudioProcessBuffer.h"
#include "foundation/parameter/ParameterBase.h"
#include "mixmodel/automation/AutomatedAudioProcess.h"
#include "mixmodel/automation/AutomationShared.h"

#include <algorithm>
#include <initializer_list>

using vexolin::audioengine::AudioProcessBuffer;
using vexolin::audioengine::BlockContext;
using vexolin::audioengine::EventBuffer;

namespace
{
// The curve's value at t, moving the item's cursor there; false for an item without points.
bool valueAt(AutomatedAudioProcess::AutomationItem& item, double t, double& value)
{
    const auto& points = item.points;
    if (points.empty())
        return false;
    std::size_t& cursor = item.cursor;
    cursor = std::min(cursor, points.size() - 1);
    while (cursor > 0 && points[cursor].position > t)
        --cursor;
    while (cursor + 1 < points.size() && points[cursor + 1].position <= t)
        ++cursor;
    const StoredPoint& at = points[cursor];
    if (item.parameter->isDiscrete() || cursor + 1 == points.size())
    {
        value = at.value;
        return true;
    }
    const StoredPoint& next = points[cursor + 1];
    const double span = static_cast<double>(next.position) - at.position;
    const double w = span > 0 ? std::clamp((t - at.position) / span, 0.0, 1.0) : 1.0;
    value = std::clamp(at.value + (next.value - at.value) * w, 0.0, 1.0);
    return true;
}

// out = a linear crossfade from `from` to `to` over the block. The crossfade reads a silent buffer
// as it stands, so when only one side is silent its stale samples are zeroed first.
void crossfadeBlock(AudioProcessBuffer& out, AudioProcessBuffer& from, AudioProcessBuffer& to, int length)
{
    for (AudioProcessBuffer* side : {&from, &to})
        if (side->silent && from.silent != to.silent)
        {
            side->clear();
            side->validLength = length;
        }
    out.crossfade(from, to);
}
} // namespace

void AutomatedAudioProcess::setParametersAt(double t)
{
    const std::lock_guard guard(automationLock());
    for (auto& [key, item] : automationMap)
    {
        double value = 0.0;
        if (item.parameter == nullptr || !valueAt(item, t, value))
            continue;
        if (!item.parameter->isNotifying() && item.parameter->getNormalisedValue() != value)
            item.parameter->setNormalisedValue(value, false);
    }
}

void AutomatedAudioProcess::process(AudioProcessBuffer& in, AudioProcessBuffer& out, BlockContext* blockContext,
                                    EventBuffer* events)
{
    const double first = in.position;
    const double last = first + (in.validLength - 1) * in.rate;
    const double start = getVisibleStart();
    const double end = getVisibleEnd();
    const auto inside = [&](double position) { return position >= start && position < end; };
    if (inside(first) || inside(last))
    {
        setParametersAt(first - start);
        if (engaged)
            StreamedAudioProcess::process(in, out, blockContext, events);
        else
            fadeIn(in, out, blockContext, events);
    }
    else if (engaged)
        fadeOut(in, out, blockContext, events);
    else
        out.copyFrom(in);
    out.copyStateFrom(in, 0.0);
    out.discontinuity = in.discontinuity;
    out.hasFixedPeriod = in.hasFixedPeriod;
    out.fixedPeriod = in.fixedPeriod;
    out.forced = in.forced;
}

void AutomatedAudioProcess::fadeIn(AudioProcessBuffer& in, AudioProcessBuffer& out, BlockContext* blockContext,
                                   EventBuffer* events)
{
    AudioProcessBuffer view(in.channels, in.numChannels, in.validLength);
    view.copyStateFrom(in, 0.0);
    view.silent = in.silent;
    StreamedAudioProcess::process(view, *scratch, blockContext, events);
    crossfadeBlock(out, in, *scratch, in.validLength);
    engaged = true;
}

void AutomatedAudioProcess::fadeOut(AudioProcessBuffer& in, AudioProcessBuffer& out, BlockContext* blockContext,
                                    EventBuffer* events)
{
    StreamedAudioProcess::process(in, *scratch, blockContext, events);
    crossfadeBlock(out, *scratch, in, in.validLength);
    engaged = false;
    reset();
}
