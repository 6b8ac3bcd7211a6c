/*
 * Follows the mount table on its own thread and reports differences between successive lists of
 * roots. Each wake-up reads the roots afresh, compares them with the last list and posts the
 * results to the message thread, where the listeners are called.
 */
#include "foundation/volumes/VolumeWatcher.h"

#include "foundation/logging/Logger.h"
#include "foundation/osal/FileSystemRoots.h"
#include "foundation/volumes/FileSystemVolumeChangeListener.h"

#include <juce_events/juce_events.h>

#include <exception>

namespace volumes
{
namespace
{
juce::StringArray rootsMissingFrom(const juce::StringArray& roots, const juce::StringArray& others)
{
    juce::StringArray missing;
    for (const auto& root : roots)
        if (!others.contains(root))
            missing.add(root);
    return missing;
}
} // namespace

// The roots present at construction are the starting list, so volumes already mounted are not
// announced.
VolumeWatcher::VolumeWatcher(const osal::IMountTable& mountTable, osal::IMountTableChanges& tableChanges)
    : table(mountTable), changes(tableChanges), lastRoots(osal::findFileSystemRoots(mountTable)),
      thread([this] { watch(); })
{
}

VolumeWatcher::~VolumeWatcher()
{
    // Set before the wake, so that the woken loop sees it and ends instead of reporting; the join
    // then returns.
    stopping = true;
    changes.wake();
    thread.join();
}

// A failing wait ends the watching: the program goes on without volume notifications.
void VolumeWatcher::watch()
{
    try
    {
        while (changes.waitForChange() == osal::IMountTableChanges::Wait::changed && !stopping)
            reportChanges();
    }
    catch (const std::exception& error)
    {
        logError(juce::String("Watching the mount table stopped: ") + error.what());
    }
}

void VolumeWatcher::reportChanges()
{
    const auto roots = osal::findFileSystemRoots(table);
    // Going from {/, /a} to {/, /b} gives /b as mounted and /a as unmounted.
    const auto mounted = rootsMissingFrom(roots, lastRoots);
    const auto unmounted = rootsMissingFrom(lastRoots, roots);
    lastRoots = roots;
    // Each lambda carries its own copy of the roots because it runs later, after this method has
    // returned.
    if (!unmounted.isEmpty())
        juce::MessageManager::callAsync([unmounted] { FileSystemVolumeChangeListener::callVolumeUnmounted(unmounted); });
    if (!mounted.isEmpty())
        juce::MessageManager::callAsync([mounted] { FileSystemVolumeChangeListener::callVolumeMounted(mounted); });
}
} // namespace volumes
