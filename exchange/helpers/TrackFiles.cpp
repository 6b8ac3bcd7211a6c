/*
 * Works out where track files lie and writes text files through a replacement beside the target.
 */
#include "exchange/helpers/TrackFiles.h"

#include "foundation/files/ReplaceFile.h"
#include "musicdb/holders/RepositoryHolder.h"

juce::String getPathOnDevice()
{
    return RepositoryHolder::getDeviceFolderPath() + juce::translate("path_on_device");
}

juce::String getDeviceTrackFile(const juce::String& deviceLocation)
{
    // The prefix is cut by length, not compared: a translation of 7 characters drops the
    // location's first 7, whatever they are.
    return getPathOnDevice() + deviceLocation.substring(juce::translate("before_url_device").length());
}

juce::String getStructuredContentSidecar(const juce::String& path)
{
    return juce::File(path).withFileExtension(".str").getFullPathName();
}

bool replaceFileTextSafely(const juce::File& file, const juce::String& text)
{
    if (!file.exists() && !file.create())
        return false;
    if (file.isDirectory())
        return file.replaceWithText(text, false, false, nullptr);
    // The false of a failed write goes back to replaceFileWith through the lambda.
    return replaceFileWith(file, [&](const juce::File& beside) { return beside.replaceWithText(text, false, false, nullptr); });
}
