#pragma once

#include <juce_core/juce_core.h>

#include <map>

class ProgressInterface;

// One relocation of a computer track to a new file, run on a progress dialog's thread. With
// relocateRelated, the other tracks under the same old folder whose files went missing follow when
// their file exists at the same place under the new folder: the folders are where the old and new
// paths stop sharing their tail of whole path components ("/m/Music/A/x.mp3" moved to
// "/b/Backup/Music/A/x.mp3" takes "/m/" to "/b/Backup/"). Each moved track keeps its cache files,
// renamed for its new path, and loses its missing mark.
class fileRelocator
{
public:
    fileRelocator(juce::int64 trackId, bool relocateRelated, juce::String newPath);

    void relocate(ProgressInterface* progress);

private:
    // Adds the related tracks' moves; progress goes from 0 to 0.5 meanwhile.
    void addRelatedMoves(const juce::String& oldPath, std::map<juce::int64, juce::String>& moves,
                         ProgressInterface& progress) const;

    const juce::int64 trackId;
    const bool relocateRelated;
    const juce::String newPath;
};

// Where the longest tail of whole path components ("/"-separated) that newPath shares with oldPath
// starts in oldPath; oldPath's length when even the file names differ.
int findCommonTailStart(const juce::String& oldPath, const juce::String& newPath);
