#pragma once

#include <juce_core/juce_core.h>

#include <vector>

namespace osal
{
// What a path names once links are followed.
enum class FileKind
{
    missing, // nothing there, or a link that leads nowhere
    regular,
    folder,
    other // a device, a FIFO or a socket: never to be opened for reading
};
FileKind fileKindOf(const juce::File& file);

// Every entry below `folder` that is not a folder, in directory order, folders searched depth-first
// with links followed but no folder visited twice. JUCE's iterator copies a name that is not UTF-8
// past the end of its string; such names are left out here and only described, escaped, in
// `unconvertibleNames`.
struct FolderFiles
{
    std::vector<juce::File> files;
    juce::StringArray unconvertibleNames;
};
FolderFiles listFilesBelow(const juce::File& folder);
} // namespace osal
