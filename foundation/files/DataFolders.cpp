/*
 * Maps a folder kind to a path by joining fixed names below the user data root. The path text
 * comes from getDataFolder(), which builds on getDataFolderFile(), so the layout is set in one
 * place.
 */
#include "foundation/files/DataFolders.h"

#include "foundation/osal/UserDataRoot.h"

namespace
{
const char* folderName(int kind)
{
    switch (kind)
    {
    case structuredContentFolder: return "str";
    case peakCacheFolder: return "PeakCache";
    case musicFolder: return "Music";
    case logsFolder: return "Logs";
    default: return nullptr;
    }
}
} // namespace

juce::String getDataFolderFile(const juce::String& name)
{
    const auto separator = juce::File::getSeparatorString();
    return osal::userDataRoot().getFullPathName() + separator + "Zembra" + separator + "Vantrelle" + separator
           + name;
}

juce::File getDataFolder(int kind)
{
    const char* name = folderName(kind);
    // An unknown kind ends here as an empty file, whose path text is empty too; getCacheFilePath()
    // relies on that to detect it.
    return name == nullptr ? juce::File() : juce::File(getDataFolderFile(name));
}

juce::String getDataFolderPath(int kind)
{
    return getDataFolder(kind).getFullPathName();
}
