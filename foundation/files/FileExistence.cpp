/*
 * Both answers describe the disk at the moment of the call and may be outdated when the caller
 * acts on them.
 */
#include "foundation/files/FileExistence.h"

bool fileExists(const juce::File& file)
{
    return file.exists();
}

bool fileExistsAsFile(const juce::File& file)
{
    return file.existsAsFile();
}
