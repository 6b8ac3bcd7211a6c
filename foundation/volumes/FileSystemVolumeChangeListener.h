#pragma once

#include <juce_core/juce_core.h>

namespace volumes
{
// Told on the message thread when volumes arrive or leave, with the roots of the affected volumes.
// Listeners join and leave one process-wide list, under one lock; a listener leaves it at the
// latest when it is destroyed.
class FileSystemVolumeChangeListener
{
public:
    virtual ~FileSystemVolumeChangeListener();

    virtual void volumeMounted(const juce::StringArray& roots) = 0;
    virtual void volumeUnmounted(const juce::StringArray& roots) = 0;

    static void addListener(FileSystemVolumeChangeListener* listener);
    static void removeListener(FileSystemVolumeChangeListener* listener);

    // Call every listener in turn (message thread); an exception from one is logged and the next is
    // still called. A listener may join or leave the list from its call.
    static void callVolumeMounted(const juce::StringArray& roots);
    static void callVolumeUnmounted(const juce::StringArray& roots);
};
} // namespace volumes
