/*
 * Loads records for a list of ids in batches and hands them to a visitor in the given order, so
 * 2500 ids mean loads of 1000, 1000 and 500.
 */
#include "exchange/mep7000/TrackRecords.h"

#include <algorithm>
#include <map>

namespace mep7000
{
namespace
{
constexpr size_t batchSize = 1000;
}

void forEachTrack(MusicRepository& repository, const MusicRepository::AnyLock& lock, const std::vector<juce::int64>& ids,
                  const std::function<void(juce::int64 id, const tl::TrackMd* track)>& visit)
{
    for (size_t start = 0; start < ids.size(); start += batchSize)
    {
        const auto end = ids.begin() + static_cast<std::ptrdiff_t>(std::min(ids.size(), start + batchSize));
        std::map<juce::int64, std::shared_ptr<tl::TrackMd>> records;
        for (auto id = ids.begin() + static_cast<std::ptrdiff_t>(start); id != end; ++id)
            records[*id];
        repository.loadTracks(lock, records);
        // Walking ids rather than the map keeps the caller's order, since the map is sorted by id;
        // a repeated id is visited again. The map lasts for one batch, so visit should copy what
        // it needs.
        for (auto id = ids.begin() + static_cast<std::ptrdiff_t>(start); id != end; ++id)
            visit(*id, records[*id].get());
    }
}
} // namespace mep7000
