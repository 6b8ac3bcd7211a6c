#pragma once

#include <juce_core/juce_core.h>

// The File menu's firmware installation from a file the user picks ("*.vfw").

// The version a firmware file's name carries: the four characters from index 4 of its name without
// extension ("firm1234.vfw" gives "1234"), fewer when the name is shorter.
juce::String firmwareVersionOfFile(const juce::File& file);

// Asks for the file and hands it with its version to the device's firmware installation. Message thread.
void installFirmwareFromFile();
