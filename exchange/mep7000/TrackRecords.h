#pragma once

#include "musicdb/repository/MusicRepository.h"

#include <functional>
#include <vector>

namespace mep7000
{
// Calls visit with each id and its record (null for a track that does not load), in the order of
// ids. Records are loaded in batches through the repository's cache, one statement per batch
// instead of one per track.
void forEachTrack(MusicRepository& repository, const MusicRepository::AnyLock& lock, const std::vector<juce::int64>& ids,
                  const std::function<void(juce::int64 id, const tl::TrackMd* track)>& visit);
} // namespace mep7000
