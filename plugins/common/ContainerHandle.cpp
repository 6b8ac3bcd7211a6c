/*
 * Keeps plug-in, reader and instance together as one owned unit that is replaced, released or
 * handed over whole.
 */
#include "plugins/common/ContainerHandle.h"

#include "plugins/common/ContainerPlugin.h"
#include "plugins/common/SeekableReadInterface.h"

namespace quellor
{
void ContainerHandle::assign(ContainerPlugin* newPlugin, SeekableReadInterface* newReader, void* newInstance)
{
    release();
    plugin = newPlugin;
    ownedReader = newReader;
    instance = newInstance;
}

void ContainerHandle::release()
{
    // The instance borrows the reader until close, so it must be closed before the reader is
    // deleted.
    if (plugin != nullptr && instance != nullptr)
        plugin->close(instance);
    delete ownedReader;
    plugin = nullptr;
    ownedReader = nullptr;
    instance = nullptr;
}

void ContainerHandle::moveTo(ContainerHandle& target)
{
    target.assign(plugin, ownedReader, instance);
    // Cleared without releasing, because target now owns the content.
    plugin = nullptr;
    ownedReader = nullptr;
    instance = nullptr;
}
} // namespace quellor
