#pragma once

#include <juce_core/juce_core.h>

// Music database files of the schemas before the current one, for the upgrade to start from.

// Makes a file of version 666 to 676: a new file of the current version from which what each upgrade
// step adds is taken away again, newest step first, down to the version asked for. At 666 tracks has
// the first 30 columns of the current table, mixes five (its creation date a text), mixtracks six and
// cases two.
void makeOldSchema(const juce::File& file, int version);

// Runs statements on the file in one committed transaction.
void executeOnFile(const juce::File& file, const juce::StringArray& statements);

// A mix document as older files stored it (XML text written by the mix model): one clip of the given
// length holding an automated tool with a switched-off delay, a delay that is on and a switched-off
// reverb.
juce::String oldMixDocument(const juce::String& name, double seconds);
