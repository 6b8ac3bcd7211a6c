#pragma once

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
