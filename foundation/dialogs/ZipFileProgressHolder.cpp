/*
 * Unpacks the entries in index order on the calling thread, with no roll-back: entries written
 * before a failure stay in the target folder.
 */
#include "foundation/dialogs/ZipFileProgressHolder.h"

juce::Result ZipFileProgressHolder::uncompressTo(const juce::File& zipFile, const juce::File& targetFolder,
                                                 bool overwrite)
{
    if (!zipFile.existsAsFile())
        return juce::Result::fail("no zip file " + zipFile.getFullPathName());
    juce::ZipFile zip(zipFile);
    const int count = zip.getNumEntries();
    for (int i = 0; i < count; ++i)
    {
        const auto result = zip.uncompressEntry(i, targetFolder, overwrite);
        if (result.failed())
            return result;
        // Counting the entry just finished makes the last value exactly 1: four entries give 0.25,
        // 0.5, 0.75 and 1. The cast prevents an integer division.
        progress.emit(static_cast<double>(i + 1) / count);
    }
    return juce::Result::ok();
}
