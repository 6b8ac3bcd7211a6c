/*
 * Goes up from the executable and across to the resources: "/A/MacOS/app" gives
 * "/A/Resources/music" for the name "music".
 */
#include "foundation/files/ResourceFiles.h"

juce::String getResourceFile(const juce::String& name)
{
    return juce::File::getSpecialLocation(juce::File::currentExecutableFile)
        .getParentDirectory()
        .getSiblingFile("Resources")
        .getChildFile(name)
        .getFullPathName();
}

juce::String getBundledMusicFolder()
{
    return getResourceFile("music");
}
