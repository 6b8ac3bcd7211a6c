/*
 * Keeps a list of volumes behind a mutex, starting with a fixed root volume. Readers get a copy,
 * so later edits do not change a list they already hold.
 */
#pragma once

#include "foundation/osal/MountTable.h"

#include <algorithm>
#include <mutex>

// A mount table that a test edits while other threads read it.
class EditableMountTable : public osal::IMountTable
{
public:
    std::vector<osal::MountedVolume> getMountedVolumes() const override
    {
        std::lock_guard guard(lock);
        return volumes;
    }

    void mount(const juce::String& root, const juce::String& type = "ext4",
               osal::DriveKind kind = osal::DriveKind::fixed, const juce::String& source = {})
    {
        std::lock_guard guard(lock);
        volumes.push_back({root, "", type, kind, source});
    }

    void unmount(const juce::String& root)
    {
        std::lock_guard guard(lock);
        // Removes each entry with this root, as mount accepts duplicates; an unknown root changes
        // nothing.
        std::erase_if(volumes, [&](const osal::MountedVolume& volume) { return volume.root == root; });
    }

private:
    // Mutable because the const getter must lock too.
    mutable std::mutex lock;
    std::vector<osal::MountedVolume> volumes{{"/", "", "ext4", osal::DriveKind::fixed, "/dev/sda1"}};
};
