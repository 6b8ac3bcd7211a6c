#pragma once

#include "musicdb/repository/MusicRepository.h"

#include <optional>

// The mix documents the upgrade reads from and writes back to mixes.structured_ct.

// The stored document's length in whole seconds; nothing when it cannot be read or does not load.
std::optional<int> storedMixLengthInSeconds(MusicRepository& repository, const MusicRepository::AnyLock& lock,
                                            const ScopedTransaction& transaction, juce::int64 mixId);

// Stores the mix's document again without the switched-off delay and reverb effects of its automated
// tools. Any failure leaves the mix's blob as it was and returns false.
bool convertStoredMix(MusicRepository& repository, const MusicRepository::WriteLock& lock,
                      ScopedTransaction& transaction, juce::int64 mixId);
