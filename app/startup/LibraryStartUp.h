#pragma once

#include <juce_core/juce_core.h>

// Sets RepositoryHolder's upgrade hook for the program: an older library is upgraded under the
// "upgrade_database" progress dialog; a newer computer library offers updateSoftwareAddress in the
// desktop's browser and asks the application to quit.
void installLibraryUpgradeHook(const juce::String& updateSoftwareAddress);

// Opens the computer library on the message thread, before the main window and its jobs ask for it,
// so an upgrade's dialog never starts from a worker thread. False when the library cannot be opened;
// the holder has logged why and told the user.
bool openComputerLibraryAtStartUp();
