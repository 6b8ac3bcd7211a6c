/*
 * Tests from cheap to costly: address prefix, then extension; the disk is asked only about what is
 * left.
 */
#include "exchange/itunes/ITunesTrackFile.h"

#include "foundation/text/FileUrl.h"
#include "musicdb/import/FormatNames.h"

juce::String importableTrackPath(const juce::String& location)
{
    if (!hasFileUrlPrefix(location))
        return {};
    const juce::String path = fileUrlToPath(location);
    if (getFormatNameForFile(path).isEmpty() || !juce::File(path).existsAsFile())
        return {};
    return path;
}
