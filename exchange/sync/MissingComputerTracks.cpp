/*
 * Works in two passes. The first gathers the distinct device ids whose row is gone or whose global
 * id matches nothing on the computer. The second, once the user agrees, has a file chosen and
 * imported for each. Results go into located one by one, so a cancel part way returns false with
 * the earlier entries still there.
 */
#include "exchange/sync/MissingComputerTracks.h"

#include "exchange/helpers/TrackRows.h"
#include "exchange/helpers/TrackState.h"
#include "exchange/import/OneTrackImporter.h"
#include "exchange/trackops/MissingTracks.h"
#include "foundation/dialogs/MessageBoxService.h"
#include "musicdb/discid/DiscIdDictionary.h"
#include "musicdb/holders/RepositoryHolder.h"

#include <algorithm>

namespace
{
// Keeps the first occurrence and the order, so {4, 7, 4} becomes {4, 7} and the user is asked once
// per track.
std::vector<juce::int64> onceEach(const std::vector<juce::int64>& ids)
{
    std::vector<juce::int64> unique;
    for (const auto id : ids)
        if (std::find(unique.begin(), unique.end(), id) == unique.end())
            unique.push_back(id);
    return unique;
}

bool isOnComputer(const tl::TrackMd& deviceTrack)
{
    // An empty global id counts as missing, because there is nothing to match the track by.
    return deviceTrack.global_id.isNotEmpty()
           && findTrackIdByGlobalId(*RepositoryHolder::getComputerRepository(), deviceTrack.global_id) != -1;
}

// The computer track made of the file, or -1.
juce::int64 importTrackFile(const juce::String& path)
{
    {
        // The importer is destroyed at the end of this block, before the lookup takes its read
        // lock.
        const OneTrackImporter importer(path);
    }
    auto& computer = *RepositoryHolder::getComputerRepository();
    const MusicRepository::ReadLock lock(computer);
    return computer.findTrackId(lock, DiscIdDictionary::getInstance().getDiscId(path), path);
}
} // namespace

bool resolveMissingComputerTracks(const std::vector<juce::int64>& deviceTrackIds, LocatedTrackIds& located)
{
    auto& device = *RepositoryHolder::getDeviceRepository();
    std::vector<std::pair<juce::int64, std::shared_ptr<const tl::TrackMd>>> missing;
    for (const auto id : onceEach(deviceTrackIds))
        if (auto track = readTrackRow(device, id, false); track == nullptr || !isOnComputer(*track))
            missing.emplace_back(id, std::move(track));
    if (missing.empty())
        return true;
    if (!showNativeOkCancelBox(MessageBoxIcon::none, TRANS("locate_missing_track_title"),
                               TRANS("locate_missing_track_message"), TRANS("ok"), TRANS("cancel")))
        return false;
    for (const auto& [id, track] : missing)
    {
        // Without a row there is nothing to hand the chooser, so this id gets no entry in located.
        if (track == nullptr)
            continue;
        const auto file = chooseFileForTrack(*track);
        if (!file)
            return false;
        located[id] = importTrackFile(*file);
    }
    return true;
}
