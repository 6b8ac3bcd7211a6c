/*
 * Finds the mount point above a path and builds paths below a root, working on text with "/" as
 * separator.
 */
#include "musicdb/discid/VolumePaths.h"

namespace
{
bool holds(const juce::String& root, const juce::String& path)
{
    if (root == "/")
        return path.startsWith("/");
    // The added slash keeps "/media/usb" from claiming "/media/usb2/a.mp3".
    return path == root || path.startsWith(root + "/");
}
} // namespace

juce::String volumeRootOf(const juce::String& path, const osal::IMountTable& mounts)
{
    juce::String innermost;
    // "/" and "/media/usb" both hold "/media/usb/a.mp3"; the longer root wins in whatever order
    // they are listed.
    for (const auto& volume : mounts.getMountedVolumes())
        if (holds(volume.root, path) && volume.root.length() > innermost.length())
            innermost = volume.root;
    return innermost.isEmpty() ? path : innermost;
}

juce::String joinVolumePath(const juce::String& root, const juce::String& rest)
{
    const juce::String relative = rest.trimCharactersAtStart("/");
    if (relative.isEmpty())
        return root;
    return root.trimCharactersAtEnd("/") + "/" + relative;
}
