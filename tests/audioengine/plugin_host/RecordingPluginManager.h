#pragma once

#include "audioengine/plugin_host/AudioPluginManager.h"
#include "tests/support/TagRecorder.h"

#include <cstdarg>
#include <string>
#include <utility>
#include <vector>

// The host with its plug-ins' log lines kept, so tests can see which containers were asked when.
class RecordingPluginManager : public quellor::AudioPluginManager
{
public:
    using AudioPluginManager::AudioPluginManager;

    void log(const wchar_t* format, ...) override
    {
        va_list arguments;
        va_start(arguments, format);
        lines.push_back(formatPluginLog(format, arguments));
        va_end(arguments);
    }

    std::vector<std::wstring> lines;
};

// A folder holding copies of built modules under chosen names: {file in the source folder, name}.
inline juce::File makeModuleFolder(const juce::File& source,
                                   const std::vector<std::pair<const char*, const char*>>& copies)
{
    const juce::File folder =
        juce::File::getSpecialLocation(juce::File::userHomeDirectory).getNonexistentChildFile("modules", "");
    folder.createDirectory();
    for (const auto& [file, name] : copies)
        source.getChildFile(file).copyFileTo(folder.getChildFile(name));
    return folder;
}

inline juce::File testModuleDir()
{
    return juce::File(VANTRELLE_TEST_MODULE_DIR);
}
