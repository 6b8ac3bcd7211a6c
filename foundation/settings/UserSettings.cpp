#include "foundation/settings/UserSettings.h"

#include "foundation/files/DataFolders.h"
#include "foundation/logging/Logger.h"
#include "foundation/settings/DamagedSettings.h"

#include <memory>
#include <mutex>

namespace settings
{
namespace
{
struct OpenSettings
{
    std::mutex mutex;
    std::unique_ptr<juce::PropertiesFile> file;
};

// Made on first use, so that at exit it goes before JUCE's own statics made at load time: an open
// file's destructor still takes the lock of JUCE's timer thread.
OpenSettings& openSettings()
{
    static OpenSettings settings;
    return settings;
}

// The settings of file, or the defaults when it cannot be read; then the damaged file is kept aside
// and the defaults are written in its place. Should it not move, the defaults are not saved, so the
// damaged file is neither read again nor lost.
std::unique_ptr<juce::PropertiesFile> openReadableSettings(const juce::File& file)
{
    auto refusal = settingsReadRefusal(file);
    if (refusal.isEmpty())
    {
        auto opened = std::make_unique<juce::PropertiesFile>(file, userSettingsOptions());
        if (opened->isValidFile())
            return opened;
        refusal = "it is not a settings file";
    }
    const auto kept = keepDamagedSettingsAside(file, juce::Time::getCurrentTime());
    const auto start = "The settings file " + file.getFullPathName() + " cannot be read (" + refusal + "): ";
    if (kept == juce::File())
    {
        logWarning(start + "it could not be moved aside, the defaults are used and not saved");
        return std::make_unique<juce::PropertiesFile>(juce::File(), userSettingsOptions());
    }
    logWarning(start + "it is kept as " + kept.getFullPathName() + " and the defaults are used");
    return std::make_unique<juce::PropertiesFile>(file, userSettingsOptions());
}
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
    auto& settings = openSettings();
    std::lock_guard guard(settings.mutex);
    if (settings.file == nullptr)
    {
        const auto file = userSettingsFile();
        file.getParentDirectory().createDirectory();
        settings.file = openReadableSettings(file);
    }
    return *settings.file;
}

void closeUserSettings()
{
    auto& settings = openSettings();
    std::lock_guard guard(settings.mutex);
    if (settings.file != nullptr)
        settings.file->saveIfNeeded();
    settings.file.reset();
}
} // namespace settings
