#pragma once

#include "musicdb/import/DiscIdInterface.h"
#include "musicdb/import/IImport.h"

class MusicRepository;

// Imports audio files as new tracks, with the tags their container plug-ins report, in batches of
// up to 1000 inserts per transaction and write lock. Files whose extension no container claims,
// hidden names (leading ".") and files already in the library or already waiting in this call are
// skipped. With recurse, a listed folder is searched below (links followed without cycles) and
// imported with a batch of its own; a file that fails there is logged and passed over, and a failed
// batch insert is logged with the number of entries rolled back and ends that folder. A listed
// path that fails is skipped; the listed files' batch is inserted last, and its failure throws
// std::runtime_error. ImportCancelException from a hook stops everything at once: the unfinished
// batch is not inserted, committed batches stay. Only regular files (links followed) are read: an
// entry named like an audio file that is a folder, a device, a FIFO or a link leading nowhere is
// skipped, and a name in a folder that is not UTF-8 is passed over; each is logged and counted.
struct TrackImportResult
{
    int added = 0;
    int skipped = 0;            // named like an audio file, but not a regular file
    int unconvertibleNames = 0; // names in searched folders that are not UTF-8
};
TrackImportResult importTrackFiles(MusicRepository& repository, tl::IImport& importer, tl::DiscIdInterface& discIds,
                      const juce::StringArray& paths, bool recurse);

// How many files importTrackFiles looks at (and numbers for its importer) for the same paths: each
// listed path counts one, except that with recurse a listed folder counts the files below it, by the
// same walk. A folder that changes meanwhile makes the two differ.
int countTrackImportFiles(const juce::StringArray& paths, bool recurse);
