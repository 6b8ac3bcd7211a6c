#pragma once

#include <juce_data_structures/juce_data_structures.h>

// The crash markers of the analyser threads in the settings file. Each thread marks the audio file
// it is about to open under its own key and removes only its own mark when the track is done, so a
// mark found at start-up names a track on which the program died (or, with several, one of them).
namespace crashmarkers
{
// Thread 0 marks under "LastAnalyzedTrack", thread i under "LastAnalyzedTrack" + i.
juce::String markerKey(int threadIndex);

// What the marks of the last run say.
struct LastRun
{
    // The one marked file when only one mark was left and it names an existing file: the program
    // died on it.
    juce::String crashedTrackPath;
    // The marked files when several marks were left: the program died on one of them.
    juce::StringArray suspectPaths;
};

// Reads and removes the marks of every thread of the last run. The run holds what they say in
// memory: a mark kept in the settings could be cleared only by the thread whose key holds it,
// which may never finish a track in this run.
LastRun takeLastRunMarkers(juce::PropertiesFile& settings);
} // namespace crashmarkers
