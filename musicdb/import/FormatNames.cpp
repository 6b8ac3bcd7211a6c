/*
 * Finds a file's format name by looking up its extension in a table built from the plug-in
 * manager's containers.
 */
#include "musicdb/import/FormatNames.h"

#include "audioengine/plugin_host/AudioPluginManager.h"

const std::map<juce::String, juce::String>& getFormatNameMap()
{
    static const std::map<juce::String, juce::String> formats = [] {
        std::map<juce::String, juce::String> map;
        // emplace keeps an entry that is already there, so the first claim wins. Plug-ins loaded
        // after the first call never enter the map.
        for (const quellor::ContainerInfo& info : quellor::AudioPluginManager::getInstance().getContainerInfos())
            for (int i = 0; i < info.extensionCount; ++i)
                map.emplace("." + juce::String(info.extensions[i]), juce::String(info.shortName));
        return map;
    }();
    return formats;
}

juce::String getFormatNameForFile(const juce::String& path)
{
    // Cutting off the folders first keeps the dot in "/a.b/song" from counting as an extension.
    const juce::String name = path.fromLastOccurrenceOf("/", false, false);
    if (!name.containsChar('.'))
        return {};
    const auto& formats = getFormatNameMap();
    const auto found = formats.find(name.fromLastOccurrenceOf(".", true, false).toLowerCase());
    return found == formats.end() ? juce::String() : found->second;
}
