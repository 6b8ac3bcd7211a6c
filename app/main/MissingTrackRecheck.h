#pragma once

class DiscIdDictionary;
class MusicRepository;

namespace juce
{
class Thread;
}

// Clears the file-missing bit of every track of the library whose volume is mounted and whose file
// exists again; tracks on volumes that are not mounted keep it. Stops early, between tracks, when the
// thread is asked to exit (null: never). Returns how many tracks were found again. Any thread.
int recheckMissingTracks(MusicRepository& repository, const DiscIdDictionary& volumes, juce::Thread* thread);
