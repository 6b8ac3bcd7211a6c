#pragma once

#include "mixmodel/clip/AudioClip.h"
#include "mixmodel/document/MixDocument.h"
#include "musicdb/repository/MusicRepository.h"

#include <gtest/gtest.h>

// The document stored as a new mix of the library, named name; its id.
inline juce::int64 storeMixDocument(MusicRepository& library, MixDocument& document, const juce::String& name)
{
    tl::MixMd record;
    record.name = name;
    const auto mixId = library.insertMix(record);
    const MusicRepository::WriteLock lock(library);
    ScopedTransaction transaction(library);
    auto blob = library.createMixContentBlob(lock, transaction, mixId, document.measureBlobSize());
    EXPECT_EQ(document.saveToBlob(*blob), "");
    blob.reset();
    transaction.commit();
    return mixId;
}

// A new case of the library named name, holding the tracks in order; its id.
inline juce::int64 storeCaseOfTracks(MusicRepository& library, const juce::String& name,
                                     const std::vector<juce::int64>& trackIds)
{
    tl::CaseMd record;
    record.name = name;
    const auto caseId = library.insertCase(record);
    const MusicRepository::WriteLock lock(library);
    ScopedTransaction transaction(library);
    library.addTracksToCase(lock, transaction, caseId, trackIds);
    transaction.commit();
    return caseId;
}

// A clip named "Clip" of the library track, added to the document's clip lane.
inline AudioClip& addClipOfTrack(MixDocument& document, juce::int64 trackId)
{
    auto* clip = new AudioClip("Clip");
    clip->getLocalContext().setLibraryId(trackId);
    document.getTracks().addProcess(clip);
    return *clip;
}
