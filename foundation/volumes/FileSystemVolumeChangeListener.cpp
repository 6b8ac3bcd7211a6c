#include "foundation/volumes/FileSystemVolumeChangeListener.h"

#include "foundation/logging/Logger.h"

#include <algorithm>
#include <exception>
#include <mutex>
#include <vector>

namespace volumes
{
namespace
{
using Operation = void (FileSystemVolumeChangeListener::*)(const juce::StringArray&);

// Recursive, so that a listener may join or leave the list while it is being called.
std::recursive_mutex& listenersLock()
{
    static std::recursive_mutex lock;
    return lock;
}

std::vector<FileSystemVolumeChangeListener*>& listeners()
{
    static std::vector<FileSystemVolumeChangeListener*> list;
    return list;
}

bool isListening(FileSystemVolumeChangeListener* listener)
{
    return std::find(listeners().begin(), listeners().end(), listener) != listeners().end();
}

// The list is held while the calls run, so no listener is destroyed by another thread meanwhile; one
// that left the list during an earlier call is not called.
void callEvery(Operation operation, const juce::StringArray& roots)
{
    std::lock_guard guard(listenersLock());
    const auto snapshot = listeners();
    for (auto* listener : snapshot)
    {
        if (!isListening(listener))
            continue;
        try
        {
            (listener->*operation)(roots);
        }
        catch (const std::exception& error)
        {
            logError(juce::String("Volume change listener failed: ") + error.what());
        }
        catch (...)
        {
            logError("Volume change listener failed");
        }
    }
}
} // namespace

FileSystemVolumeChangeListener::~FileSystemVolumeChangeListener()
{
    removeListener(this);
}

void FileSystemVolumeChangeListener::addListener(FileSystemVolumeChangeListener* listener)
{
    std::lock_guard guard(listenersLock());
    if (!isListening(listener))
        listeners().push_back(listener);
}

void FileSystemVolumeChangeListener::removeListener(FileSystemVolumeChangeListener* listener)
{
    std::lock_guard guard(listenersLock());
    std::erase(listeners(), listener);
}

void FileSystemVolumeChangeListener::callVolumeMounted(const juce::StringArray& roots)
{
    callEvery(&FileSystemVolumeChangeListener::volumeMounted, roots);
}

void FileSystemVolumeChangeListener::callVolumeUnmounted(const juce::StringArray& roots)
{
    callEvery(&FileSystemVolumeChangeListener::volumeUnmounted, roots);
}
} // namespace volumes
