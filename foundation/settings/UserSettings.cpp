#include "foundation/settings/UserSettings.h"

#include "foundation/files/DataFolders.h"

#include <memory>
#include <mutex>

namespace settings
{
namespace
{
std::mutex settingsMutex;
std::unique_ptr<juce::PropertiesFile> openSettings;
} // namespace

juce::PropertiesFile::Options userSettingsOptions()
{
    juce::PropertiesFile::Options options;
    options.applicationName = "Vantrelle";
    options.filenameSuffix = "config";
    options.storageFormat = juce::PropertiesFile::storeAsXML;
    options.millisecondsBeforeSaving = 0;
    return options;
}

juce::File userSettingsFile()
{
    const auto options = userSettingsOptions();
    return juce::File(getDataFolderFile(options.applicationName + "." + options.filenameSuffix));
}

juce::PropertiesFile& getUserSettings()
{
    std::lock_guard guard(settingsMutex);
    if (openSettings == nullptr)
    {
        const auto file = userSettingsFile();
        file.getParentDirectory().createDirectory();
        openSettings = std::make_unique<juce::PropertiesFile>(file, userSettingsOptions());
    }
    return *openSettings;
}

void closeUserSettings()
{
    std::lock_guard guard(settingsMutex);
    if (openSettings != nullptr)
        openSettings->saveIfNeeded();
    openSettings.reset();
}
} // namespace settings
