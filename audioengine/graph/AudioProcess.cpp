/*
 * Supplies the shared state and default behaviour of graph nodes: name, parent link, context and
 * bypass flag. The setters only store their value; acting on it is left to other code.
 */
#include "audioengine/graph/AudioProcess.h"

#include <utility>

namespace vexolin::audioengine
{
AudioProcess::AudioProcess(std::string processName) : name(std::move(processName)) {}

void AudioProcess::setContext(IAudioProcess* source)
{
    context = source;
}

bool AudioProcess::needsInput()
{
    return true;
}

void AudioProcess::reset() {}

int AudioProcess::getSummedValue()
{
    return 0;
}

void AudioProcess::structureChanged()
{
    // The call climbs until an override handles it or a node without a parent drops it.
    if (parent != nullptr)
        parent->structureChanged();
}

const char* AudioProcess::getName() const
{
    return name.c_str();
}

void AudioProcess::setParent(AudioProcess* newParent)
{
    parent = newParent;
}

AudioProcess* AudioProcess::getParent() const
{
    return parent;
}

void AudioProcess::setBypassed(bool shouldBypass)
{
    bypassed = shouldBypass;
}

bool AudioProcess::isBypassed() const
{
    return bypassed;
}
} // namespace vexolin::audioengine
