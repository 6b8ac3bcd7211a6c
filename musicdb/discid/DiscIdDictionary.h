#pragma once

#include "foundation/osal/MountTable.h"
#include "foundation/signals/Signal.h"
#include "musicdb/query/ConnectedDiscIds.h"

#include <set>
#include <shared_mutex>

// The register of mounted volumes this run knows. A registered volume's disc id is its root, so a
// track's discid is its volume root while the volume is known; registering a volume announces it
// through volumeReturned, so that the library can point the tracks that carry the volume's
// persistent identity at the root.
//
// The dictionary's lock is never held while volumeReturned is emitted, and never upgraded from
// read to write, so any number of threads may register volumes at once.
class DiscIdDictionary : public IConnectedDiscIds
{
public:
    explicit DiscIdDictionary(const osal::IMountTable& mounts);

    // The process-wide dictionary over this process's mount table.
    static DiscIdDictionary& getInstance();

    // The root of the volume holding path, registered first when unknown.
    juce::String getDiscId(const juce::String& path);
    // True for an empty disc id and for registered roots.
    bool isConnected(const juce::String& discId) const;
    juce::StringArray getConnectedDiscIds() const override;
    juce::StringArray getConnectedRoots() const;
    // Registers the roots not yet known; true when any was.
    bool addVolumes(const juce::StringArray& roots);
    // Forgets the roots; their tracks keep their discid and count as disconnected.
    bool removeVolumes(const juce::StringArray& roots);

    const osal::IMountTable& getMountTable() const { return mounts; }

    // (persistent identity, root) of each volume registered, on the registering thread. Connect and
    // disconnect only while no volume registers (at start-up and shut-down).
    lite::signals::Signal<void(const juce::String& identity, const juce::String& root)> volumeReturned;

private:
    juce::String registerVolume(const juce::String& root);
    bool isRegistered(const juce::String& root) const;
    juce::String filesystemUuidOf(const juce::String& root) const;

    const osal::IMountTable& mounts;
    mutable std::shared_mutex lock;
    std::set<juce::String> roots; // each root is its own disc id
};
