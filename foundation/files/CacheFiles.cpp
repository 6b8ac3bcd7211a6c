/*
 * Derives a cache file's path from a track's name, size and path. The size picks two nested
 * folders, the hashed name begins the file name and the hashed path completes it. Writers and
 * readers must therefore pass the same path text and size, or they get different files.
 */
#include "foundation/files/CacheFiles.h"

#include "foundation/files/DataFolders.h"
#include "foundation/files/StringHashes.h"

namespace
{
// The low 32 bits of the size, as the cache names have always carried it.
int fileSizeForCacheName(const juce::String& sourcePath)
{
    // A file of 3,221,225,472 bytes gives -1073741824, and the minus sign is then hashed as part
    // of the size's text.
    return static_cast<int>(static_cast<std::uint32_t>(juce::File(sourcePath).getSize()));
}

juce::String nameWithoutExtension(const juce::String& sourcePath)
{
    // Only the last dot counts: "/m/Mix.v2.mp3" gives "Mix.v2".
    return sourcePath.fromLastOccurrenceOf("/", false, false).upToLastOccurrenceOf(".", false, false);
}
} // namespace

juce::String getCacheFileExtension(int kind)
{
    switch (kind)
    {
    case structuredContentFolder: return ".str";
    case peakCacheFolder: return ".dat";
    default: return {};
    }
}

juce::String getCacheFileRelativePath(const juce::String& name, int size)
{
    const juce::String sizeText(size);
    // One hexadecimal digit per level spreads the files over at most 16 * 16 = 256 folders.
    return oneAtATimeHashHex(sizeText).getLastCharacters(1) + "/" + elfHashHex(sizeText).getLastCharacters(1) + "/"
           + oneAtATimeHashHex(name);
}

juce::String getCacheFilePath(int kind, const juce::String& sourcePath, int size)
{
    const auto folder = getDataFolderPath(kind);
    if (folder.isEmpty())
        return {};
    if (size == 0)
        size = fileSizeForCacheName(sourcePath);
    // The path's hash keeps apart tracks of equal name and size that lie in different folders.
    return folder + "/" + getCacheFileRelativePath(nameWithoutExtension(sourcePath), size) + "."
           + juce::String::toHexString(pathHash64(sourcePath)) + getCacheFileExtension(kind);
}
