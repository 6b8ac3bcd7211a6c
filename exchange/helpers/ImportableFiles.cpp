/*
 * Decides whether a list of paths offers anything to import, stopping at the first match; a file
 * matches when getFormatNameForFile returns a name for its path.
 */
#include "exchange/helpers/ImportableFiles.h"

#include "musicdb/import/FormatNames.h"

namespace
{
bool isImportable(const juce::File& file)
{
    return getFormatNameForFile(file.getFullPathName()).isNotEmpty();
}

bool folderHoldsImportableFile(const juce::File& folder)
{
    for (const auto& entry : juce::RangedDirectoryIterator(folder, true, "*", juce::File::findFiles))
        if (isImportable(entry.getFile()))
            return true;
    return false;
}
} // namespace

bool containsImportableAudioFiles(const juce::StringArray& paths, bool searchFolders)
{
    for (const auto& path : paths)
    {
        const juce::File file(path);
        if (searchFolders && file.isDirectory() && folderHoldsImportableFile(file))
            return true;
        // A folder without a match inside, or one not searched, is still tested by its own path.
        if (isImportable(file))
            return true;
    }
    return false;
}
