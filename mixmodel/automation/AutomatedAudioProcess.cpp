/*
 * Connects wrapped processes with their stored points. The points live in a map under a text key,
 * while the curves handed to the editor live in a second map under the parameter's address and
 * refer directly to items of the first. Asking for a curve creates or reuses its item; removing a
 * process drops both, and loading binds the items to parameters again by key. The object also
 * stands between the wrapped processes and the outer context, passing their play-position
 * questions on.
 */
#include "mixmodel/automation/AutomatedAudioProcess.h"

#include "audioengine/buffers/AudioProcessBuffer.h"
#include "audioengine/graph/TypeCode.h"
#include "foundation/parameter/IParameterGroup.h"
#include "foundation/parameter/ParameterBase.h"
#include "mixmodel/archive/EventStreams.h"
#include "mixmodel/archive/AutomationArchiveIdentity.h"
#include "mixmodel/automation/AutomationShared.h"

#include <algorithm>

using vexolin::audioengine::AudioProcess;
using vexolin::audioengine::AudioProcessBuffer;
using vexolin::parameter::IParameterGroup;
using vexolin::parameter::ParameterBase;

namespace
{
// A process named Echo with a parameter Mix gives "Echo-Mix". afterLoad finds parameters by this
// text, so points stored under an earlier name of either one are no longer matched.
std::string keyOf(const AudioProcess& process, const ParameterBase& parameter)
{
    return std::string(process.getName()) + "-" + parameter.getName();
}

// Calls f(parameter) for every parameter of the process's group, if it has one.
template <class F>
void forEachParameter(AudioProcess* process, F f)
{
    if (auto* group = dynamic_cast<IParameterGroup*>(process))
        for (int i = 0; i < group->getNumParameters(); ++i)
            if (ParameterBase* parameter = group->getParameter(i))
                f(parameter);
}
} // namespace

AutomatedAudioProcess::AutomatedAudioProcess(std::string name)
    : StreamedAudioProcess(std::move(name)), PositionedEvent(false)
{
}

// Looks only at the first wrapped process. The curve is made on the first request and reused
// afterwards, so repeated calls return the same pointer until the curve is dropped.
bool AutomatedAudioProcess::getEnvelope(int parameterIndex, Envelope** out)
{
    AudioProcess* process = nullptr;
    if (!getProcess(0, &process))
        return false;
    auto* group = dynamic_cast<IParameterGroup*>(process);
    ParameterBase* parameter = group ? group->getParameter(parameterIndex) : nullptr;
    if (parameter == nullptr)
        return false;
    // The lookup inserts an empty slot for a new parameter, and the reference lets the code below
    // fill it in place.
    auto& envelope = envelopes[parameter];
    if (!envelope)
    {
        // The render walks this map and its points on the audio thread, so adding an item and its
        // first point must happen under the lock.
        const std::lock_guard guard(automationLock());
        AutomationItem& item = automationMap[keyOf(*process, *parameter)];
        // A new item starts with one point at 0 that holds the parameter's present value, so
        // opening a curve does not change the sound. That value is already normalised, hence the
        // flag.
        if (item.points.empty())
        {
            item.points.push_back({0, static_cast<float>(parameter->getNormalisedValue())});
            item.normalised = true;
        }
        item.cursor = 0;
        item.parameter = parameter;
        envelope = std::make_shared<AutomationEnvelope>(item);
    }
    if (out != nullptr)
        *out = envelope.get();
    return true;
}

std::list<Envelope*> AutomatedAudioProcess::getEnvelopes(AudioProcess* process)
{
    std::list<Envelope*> found;
    if (auto* group = dynamic_cast<IParameterGroup*>(process))
        for (int i = 0; i < group->getNumParameters(); ++i)
        {
            Envelope* envelope = nullptr;
            if (getEnvelope(i, &envelope))
                found.push_back(envelope);
        }
    return found;
}

// An unknown parameter leaves an empty slot behind and yields null; getEnvelope treats such a slot
// as a curve still to be made.
Envelope* AutomatedAudioProcess::getAutomationItem(ParameterBase* parameter)
{
    return envelopes[parameter].get();
}

// Curve pointers handed out earlier for this process become invalid when it is made inactive. Its
// items stay bound, so the render goes on setting the parameters, and a later getEnvelope shows
// the same points again.
void AutomatedAudioProcess::setProcessActive(AudioProcess* process, bool active)
{
    if (!active)
        forEachParameter(process, [this](ParameterBase* parameter) { envelopes.erase(parameter); });
    process->setBypassed(!active);
}

bool AutomatedAudioProcess::removeProcess(AudioProcess* p, bool deleteLater)
{
    const bool removed = StreamedAudioProcess::removeProcess(p, deleteLater);
    const std::lock_guard guard(automationLock());
    // Item and curve go together under the lock, because the curve holds a reference into the item
    // and the render may be walking the map.
    forEachParameter(p, [this, p](ParameterBase* parameter) {
        automationMap.erase(keyOf(*p, *parameter));
        envelopes.erase(parameter);
    });
    p->setBypassed(true);
    return removed;
}

void AutomatedAudioProcess::processAttachmentChanged(AudioProcess* p, bool detached)
{
    StreamedAudioProcess::processAttachmentChanged(p, detached);
    if (detached)
        p->setBypassed(true);
}

// A later prepare with a larger block grows the shared buffer, so the chain never writes past it.
bool AutomatedAudioProcess::prepare(int blockSize, bool realtime)
{
    if (scratch == nullptr)
        scratch = &automationScratchBuffer(realtime);
    // The buffer is shared, so it only grows here: with a capacity of 512, a block size of 256
    // changes nothing and 1024 resizes it. A channel count of 0 marks a buffer that has not been
    // sized yet.
    if (scratch->numChannels == 0 || scratch->capacity < blockSize)
    {
        scratch->setSize(2, blockSize);
        scratch->clear();
        scratch->silent = true;
    }
    StreamedAudioProcess::prepare(blockSize, realtime);
    return true;
}

// The outer source is kept here for forwarding, and the chain is given this object instead. A null
// source passes on as null, so the chain does not keep a context that has nothing behind it.
void AutomatedAudioProcess::setContext(vexolin::audioengine::IAudioProcess* source)
{
    context = source;
    StreamedAudioProcess::setContext(source != nullptr ? static_cast<IAudioProcess*>(this) : nullptr);
}

// Combining by exclusive or makes the result independent of the order of the children, and two
// children with equal codes cancel each other out.
std::uint32_t AutomatedAudioProcess::getTypeCode() const
{
    std::uint32_t code = vexolin::audioengine::typeCode("xaut");
    for (const AudioProcess* child : children)
        code ^= child->getTypeCode();
    return code;
}

void AutomatedAudioProcess::getPlayStatus(double* sourcePosition, int* previousBeat, int* nextBeat, int* beatIndex,
                                          float* tempo, double* speed)
{
    if (context != nullptr)
        context->getPlayStatus(sourcePosition, previousBeat, nextBeat, beatIndex, tempo, speed);
}

// With a visible start of 1000, position 200 is looked up as 1200 in the outer context. Without a
// context the answer is false and index is left alone.
bool AutomatedAudioProcess::beatIndexAt(double position, int* index)
{
    return context != nullptr && context->beatIndexAt(position + getVisibleStart(), index);
}

juce::String AutomatedAudioProcess::getTypeName()
{
    return "AutomatedAudioProcess";
}

bool AutomatedAudioProcess::readFromStream(std::iostream& stream, unsigned flags)
{
    return readEventFromStream(stream, flags, "automatedAudioProcess", *this);
}

void AutomatedAudioProcess::writeToStream(std::iostream& stream, unsigned flags)
{
    writeEventToStream(stream, flags, "automatedAudioProcess", *this);
}

void AutomatedAudioProcess::setStart(double position, bool, bool keepEnd, bool notify)
{
    PositionedEvent::setStart(position, false, keepEnd, notify);
}

// With a visible start of 100 and a length of 400, an end of 500 is ignored and 600 is passed on.
void AutomatedAudioProcess::setEnd(double position)
{
    if (position - getVisibleStart() != getVisibleLength())
        PositionedEvent::setEnd(position);
}

// The inner loop cannot be left early, so the null test makes the first match in child order win.
vexolin::parameter::ParameterBase* AutomatedAudioProcess::findParameter(const std::string& key)
{
    ParameterBase* found = nullptr;
    for (AudioProcess* child : children)
        forEachParameter(child, [&](ParameterBase* parameter) {
            if (found == nullptr && keyOf(*child, *parameter) == key)
                found = parameter;
        });
    return found;
}

void AutomatedAudioProcess::afterLoad()
{
    setParentOfProcesses(this);
    // Curves from before the load would refer to old items, so they are dropped and made again on
    // request.
    envelopes.clear();
    for (AudioProcess* child : children)
        child->setBypassed(false);
    for (auto& [key, item] : automationMap)
    {
        item.parameter = findParameter(key);
        // An unmatched item keeps its points and its unset flag, and the render skips it because
        // its parameter is null.
        if (item.parameter == nullptr)
            continue;
        item.cursor = 0;
        // The flag makes the conversion happen once, since a second pass would treat normalised
        // values as display values. On a linear range from 0 to 200, a stored 50 becomes 0.25.
        if (!item.normalised)
            for (StoredPoint& point : item.points)
                point.value = static_cast<float>(std::clamp(item.parameter->realToNormalized(point.value), 0.0, 1.0));
        item.normalised = true;
    }
}
