#pragma once

#include "musicdb/tags/TagInserter.h"

#include <juce_core/juce_core.h>

class MusicRepository;
class ScopedTransaction;

namespace tl
{
// Thrown by an importer's hook to stop an import at once; batches already committed stay.
class ImportCancelException
{
};

// What the caller of importTrackFiles supplies: the tag keys it understands, progress, and hooks
// around each insert. Any hook may throw ImportCancelException.
class IImport
{
public:
    virtual const TagNameMap& getTagNameMap() = 0;
    // A file is looked at (fileName is the text after the last "/"); files skipped as unsupported,
    // hidden or already in the library see only this call.
    virtual void fileBegun(const juce::String& fileName, int filesAdded, int fileNumber) = 0;
    // Its tags were read and it waits in a batch.
    virtual void fileScanned(const juce::String& fileName, int filesAdded, int fileNumber) = 0;
    // Inside the batch's transaction; index is the file's position in the caller's list, -1 for a
    // file found in a folder. The record may be changed before it is written.
    virtual void beforeInsert(TrackMd& record, int index);
    virtual void afterInsert(MusicRepository& repository, ScopedTransaction& transaction, int index,
                             juce::int64 trackId);
    virtual ~IImport() = default;
};
} // namespace tl
