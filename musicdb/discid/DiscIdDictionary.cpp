/*
 * Maps a path to the root of its mounted volume and uses that root as the disc id, with the known
 * roots in one set under a shared lock. A lookup takes the root from the mount table; an unknown
 * one goes through registration, which stores it, works out its persistent identity and emits both
 * to the listeners. Adding volumes follows the same route, while removal only erases roots and
 * emits nothing.
 */
#include "musicdb/discid/DiscIdDictionary.h"

#include "musicdb/discid/VolumeIdentity.h"
#include "musicdb/discid/VolumePaths.h"

#include <mutex>

DiscIdDictionary::DiscIdDictionary(const osal::IMountTable& mountTable) : mounts(mountTable)
{
}

DiscIdDictionary& DiscIdDictionary::getInstance()
{
    // Must come before dictionary, which keeps a reference to it; function statics are destroyed
    // in reverse order, so the table outlives its user.
    static const osal::ProcMountTable processMounts;
    static DiscIdDictionary dictionary(processMounts);
    return dictionary;
}

juce::String DiscIdDictionary::getDiscId(const juce::String& path)
{
    const juce::String root = volumeRootOf(path, mounts);
    return isRegistered(root) ? root : registerVolume(root);
}

bool DiscIdDictionary::isConnected(const juce::String& discId) const
{
    return discId.isEmpty() || isRegistered(discId);
}

juce::StringArray DiscIdDictionary::getConnectedDiscIds() const
{
    return getConnectedRoots();
}

juce::StringArray DiscIdDictionary::getConnectedRoots() const
{
    std::shared_lock guard(lock);
    juce::StringArray list;
    for (const auto& root : roots)
        list.add(root);
    return list;
}

bool DiscIdDictionary::addVolumes(const juce::StringArray& newRoots)
{
    bool changed = false;
    for (const auto& root : newRoots)
    {
        // A folder listed twice is announced once, because the first pass has already put it in
        // the set.
        if (isRegistered(root))
            continue;
        registerVolume(root);
        changed = true;
    }
    return changed;
}

bool DiscIdDictionary::removeVolumes(const juce::StringArray& oldRoots)
{
    std::unique_lock guard(lock);
    bool changed = false;
    for (const auto& root : oldRoots)
        changed |= roots.erase(root) != 0;
    return changed;
}

bool DiscIdDictionary::isRegistered(const juce::String& root) const
{
    std::shared_lock guard(lock);
    return roots.count(root) != 0;
}

juce::String DiscIdDictionary::filesystemUuidOf(const juce::String& root) const
{
    for (const auto& volume : mounts.getMountedVolumes())
        if (volume.root == root)
            return volume.filesystemUuid;
    return {};
}

// The map update and the announcement run one after the other; the listeners run unlocked.
juce::String DiscIdDictionary::registerVolume(const juce::String& root)
{
    // volumeRootOf hands back the path itself when no mount point holds it, so only an existing
    // folder may enter the set.
    if (juce::File(root).isDirectory())
    {
        std::unique_lock guard(lock);
        roots.insert(root);
    }
    const juce::String identity = persistentVolumeIdentity(root, filesystemUuidOf(root));
    volumeReturned.emit(identity, root);
    return root;
}
