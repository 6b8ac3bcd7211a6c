#pragma once

#include <juce_core/juce_core.h>

class MixExportManager;
class MusicRepository;

// The mix menu's export of a stored mix as an Ogg Vorbis file: loads the mix's document from the
// library, asks for its missing tracks, proposes the mix's name on the desktop in a save chooser and
// hands the document to the exporter. A document that does not load, missing tracks the user did not
// locate or a cancelled chooser end it silently. True when the export started. Message thread.
bool exportStoredMix(MusicRepository& repository, juce::int64 mixId, MixExportManager& exporter);
