#pragma once

namespace quellor
{
class ContainerPlugin;
class SeekableReadInterface;

// One opened container: its plug-in, the reader the handle owns (or null) and the instance. Owned
// by whoever opened it; both sides of the interface release it the same way.
struct ContainerHandle
{
    ContainerPlugin* plugin = nullptr;
    SeekableReadInterface* ownedReader = nullptr;
    void* instance = nullptr;

    ContainerHandle() = default;
    ContainerHandle(const ContainerHandle&) = delete;
    ContainerHandle& operator=(const ContainerHandle&) = delete;
    ~ContainerHandle() { release(); }

    // Releases the old content, then takes the new.
    void assign(ContainerPlugin* newPlugin, SeekableReadInterface* newReader, void* newInstance);
    // Closes the instance through its plug-in (when both are set), deletes the owned reader, clears.
    void release();
    // Hands the whole content over to target, leaving this handle empty.
    void moveTo(ContainerHandle& target);
};
} // namespace quellor
