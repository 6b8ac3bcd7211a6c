#pragma once

#include <juce_data_structures/juce_data_structures.h>

// The program's settings file: "Vantrelle.config" (XML) in the per-user data root, written to disk
// at once on every change. Keys are named in SettingsKeys.h. Safe from any thread: the file has its
// own lock.
namespace settings
{
// The options the file is opened with: name "Vantrelle", suffix "config", XML, no save delay.
juce::PropertiesFile::Options userSettingsOptions();

// The file's path: getDataFolderFile("Vantrelle.config").
juce::File userSettingsFile();

// The process's settings, opened on first use (the data root is created when missing). A file that
// cannot be read is kept aside (DamagedSettings.h), logged as a warning, and the defaults are used.
juce::PropertiesFile& getUserSettings();

// Saves and closes the settings; the next getUserSettings opens them again.
void closeUserSettings();
} // namespace settings
