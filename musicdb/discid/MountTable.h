#pragma once

#include <juce_core/juce_core.h>

#include <vector>

// A mounted file system: its mount point and the UUID of the file system on it (empty when the
// file system has none, such as tmpfs or a network share).
struct MountedVolume
{
    juce::String root;
    juce::String filesystemUuid;
};

// The machine's mount table; tests give their own, with folders as volumes.
class IMountTable
{
public:
    virtual ~IMountTable() = default;
    virtual std::vector<MountedVolume> getMountedVolumes() const = 0;
};
