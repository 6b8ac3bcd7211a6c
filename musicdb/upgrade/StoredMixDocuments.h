#pragma once

#include "musicdb/repository/MusicRepository.h"

#include <functional>
#include <optional>

class MixDocument;

// The mix documents the upgrade reads from and writes back to mixes.structured_ct.

// The stored document's length in whole seconds; nothing when it cannot be read or does not load.
std::optional<int> storedMixLengthInSeconds(MusicRepository& repository, const MusicRepository::AnyLock& lock,
                                            const ScopedTransaction& transaction, juce::int64 mixId);

// Writes a document into a blob of its measured size; returns an error text, empty on success.
using MixDocumentSave = std::function<juce::String(MixDocument&, DbBlob&)>;
juce::String saveMixDocument(MixDocument& document, DbBlob& blob);

// Stores the mix's document, which older files kept as XML text, again in the stored mix form
// without the switched-off delay and reverb effects of its automated tools. A document that does not
// load, and any failure, leave the mix's blob as it was; returns what failed, empty when the mix was
// converted or has no document.
juce::String convertStoredMix(MusicRepository& repository, const MusicRepository::WriteLock& lock,
                      ScopedTransaction& transaction, juce::int64 mixId, const MixDocumentSave& save = saveMixDocument);
