/*
 * Holds a clip's construction, teardown and small accessors, while the work on the samples happens
 * in other methods of the class. Positions come in two forms: output positions as the clip plays
 * them, and source positions in the track. Once the track is open, positionMap converts between
 * them and knows the length; before that, Offset and the track's frame count stand in. Changes to
 * the placement go to the map first and are announced afterwards, so listeners that ask back get
 * the new values.
 */
#include "mixmodel/clip/AudioClip.h"

#include "audioengine/graph/TypeCode.h"
#include "audioengine/plugin_host/SeekableJuceInputStream.h"
#include "audioengine/plugin_host/TrackAudioFormatReader.h"
#include "audioengine/processes/VolumeAudioProcess.h"
#include "audioengine/streaming/CaterpillarBuffer.h"
#include "audioengine/stretch/TimeStretch.h"
#include "foundation/serialization/ByteText.h"
#include "mixmodel/automation/AutomatedAudioProcess.h"
#include "mixmodel/clip/KeyEnvelopeImpl.h"
#include "mixmodel/clip/TempoEnvelopeImpl.h"
#include "mixmodel/positions/RelleAudioSource.h"

#include <algorithm>
#include <cmath>

AudioClip::AudioClip(std::string name)
    : PositionedEvent(true),
      StreamedAudioProcess(std::move(name)),
      volumeAutomation(makeVolumeAutomation()),
      tempoEnvelope(std::make_unique<TempoEnvelopeImpl>(*this)),
      keyEnvelope(std::make_unique<KeyEnvelopeImpl>(*this))
{
}

AudioClip::~AudioClip()
{
    // The tool slots capture this clip, so they are cut before the members go; otherwise a tool
    // that changes during teardown would call into a half-destroyed clip.
    disconnectTools();
    volumeAutomation.reset();
}

// Runs in the constructor's initialiser list, before the clip's later members exist, so it is
// static and touches none of them.
std::unique_ptr<AutomatedAudioProcess> AudioClip::makeVolumeAutomation()
{
    auto automation = std::make_unique<AutomatedAudioProcess>("noname");
    auto* volume = new vexolin::audioengine::VolumeAudioProcess("Volume", -100.0f, 6.0f);
    automation->addProcess(volume);
    automation->setProcessActive(volume, true);
    return automation;
}

juce::String AudioClip::getTypeName()
{
    return "Track";
}

void AudioClip::setStart(double position, bool resizeStartEdge, bool keepEnd, bool notify)
{
    PositionedEvent::setStart(position, resizeStartEdge, keepEnd, notify);
}

void AudioClip::setLength(double length)
{
    volumeAutomation->setLength(length);
    PositionedEvent::setLength(length);
}

void AudioClip::assignNewSessionEventId()
{
    PositionedEvent::assignNewSessionEventId();
    renewChildSessionIds();
}

// clearProcesses calls this with lock already held, so lock must be re-entrant. A child that is no
// PositionedEvent has no identifier to renew but still gets the clip as its parent.
void AudioClip::renewChildSessionIds()
{
    volumeAutomation->assignNewSessionEventId();
    const std::lock_guard guard(lock);
    for (AudioProcess* child : children)
    {
        if (auto* event = dynamic_cast<PositionedEvent*>(child))
            event->assignNewSessionEventId();
        child->setParent(this);
    }
}

void AudioClip::setSuspended(bool shouldSuspend)
{
    const std::lock_guard guard(renderLock);
    PositionedEvent::setSuspended(shouldSuspend);
}

void AudioClip::setStoredLength(double length)
{
    setLength(length);
    storedLength = length;
}

double AudioClip::getStoredLength()
{
    return storedLength;
}

bool AudioClip::needsInput()
{
    return false;
}

void AudioClip::reset()
{
}

std::uint32_t AudioClip::getTypeCode() const
{
    return vexolin::audioengine::typeCode("xacl");
}

void AudioClip::getPlayStatus(double* position, int* previous, int* next, int* index, float* tempoOut,
                              double* speedOut)
{
    *position = sourcePosition;
    *previous = previousBeat;
    *next = nextBeat;
    *index = beatIndex;
    *tempoOut = tempo;
    *speedOut = speed;
}

juce::String AudioClip::getTitle() const
{
    return globalContext.getFuzzyId().getTitle();
}

void AudioClip::setFilePath(const juce::String& path)
{
    filePath = archiving::toByteText(path);
}

juce::String AudioClip::getFilePath() const
{
    return archiving::fromByteText(filePath);
}

void AudioClip::setBpm(float bpm)
{
    // The reciprocal is stored beside the tempo and must change with it. A bpm of 0 would make it
    // infinite.
    Bpm = bpm;
    inverseBpm = 1.0 / bpm;
}

std::int64_t AudioClip::getVisibleSourceStart()
{
    // Clamped first, then truncated: -12.5 gives 0 and 1000.9 gives 1000.
    return static_cast<std::int64_t>(std::max(0.0, toEventPosition(getVisibleStart())));
}

void AudioClip::setOffset(int offset)
{
    if (offset == Offset)
        return;
    // Without a map only the field is kept, and loadByIds hands it over once the track is open.
    if (positionMap)
        positionMap->setSourceOffset(offset);
    Offset = offset;
    notifyChange(EndChanged, getVisibleEnd());
    sendSynchronousChangeMessage();
}

double AudioClip::getSourceLength()
{
    if (positionMap)
        return positionMap->getOutputLength();
    // The ratio is file rate over engine rate: 480000 frames of a 48000 Hz track at an engine rate
    // of 44100 last 441000 engine samples.
    return track != nullptr ? static_cast<double>(track->lengthInSamples) / sampleRateRatio : 0.0;
}

std::int32_t AudioClip::mapOutputToSource(int outputPosition)
{
    return positionMap ? positionMap->mapPosition(outputPosition, nullptr).sourcePosition : outputPosition + Offset;
}

Envelope* AudioClip::getEnvelope(int kind)
{
    switch (kind)
    {
    case 0:
        return tempoEnvelope.get();
    case 1:
        return keyEnvelope.get();
    case 2:
    {
        Envelope* volume = nullptr;
        return volumeAutomation->getEnvelope(0, &volume) ? volume : nullptr;
    }
    default:
        return nullptr;
    }
}

void AudioClip::attachChildren()
{
    setParentOfProcesses(this);
}
