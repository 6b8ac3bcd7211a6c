#pragma once

#include "foundation/settings/SettingsKeys.h"
#include "foundation/settings/UserSettings.h"
#include "tests/support/FileBytes.h"

#include <vector>

// A settings file as the program writes it, with language, user name, volume and sort settings;
// returns its bytes. The settings are closed afterwards.
inline std::vector<std::uint8_t> writeProgramSettings()
{
    auto& written = settings::getUserSettings();
    written.setValue(settings::keys::logLevel, 2);
    written.setValue(settings::keys::language, "Deutsch");
    written.setValue(settings::keys::userName, juce::String::fromUTF8("Grüße & <Co>"));
    written.setValue(settings::keys::volume, 0.75);
    written.setValue(settings::keys::trackSortField, 4);
    written.setValue(settings::keys::sortDecending, true);
    settings::closeUserSettings();
    return fileBytes(settings::userSettingsFile());
}

// The files kept aside beside the settings file.
inline juce::Array<juce::File> damagedSettingsFiles()
{
    const auto file = settings::userSettingsFile();
    return file.getParentDirectory().findChildFiles(juce::File::findFilesAndDirectories, false,
                                                    file.getFileName() + ".damaged-*");
}
