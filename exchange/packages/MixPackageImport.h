#pragma once

#include <juce_core/juce_core.h>

// Imports a mix package (see MixPackageExport.h) and opens its mix as a new mix: every file of the
// package folder is imported into the computer library, each clip is pointed at the imported track
// whose file has the clip's file name, the mix gets the program's sleeve and is stored under its
// document's name, and its tracks are analysed first. Without a file it asks for one ("Import Mix").
// True when the mix was opened. Every failure answers false without a message of its own; a clip
// whose file the folder lacks fails before anything is imported. Message thread.
bool importMixFile(bool obfuscated, juce::File file);
