/*
 * Takes drops that come from the computer library: a description with mixes starts a copy to the
 * device, and the other accepted kinds go to the frame. Before a copy, the computer view may ask
 * to save its open mix. The mixes that pass the track check and the combined list of their tracks
 * then go to mixCopy together.
 */
#include "libraryviews/mixes/DeviceMixLibraryComponent.h"

#include "exchange/drag/DragDescriptions.h"
#include "exchange/helpers/MixTracks.h"
#include "exchange/trackops/MissingTracks.h"
#include "foundation/dialogs/MessageBoxService.h"
#include "libraryviews/mixes/IMixCopy.h"
#include "musicdb/holders/RepositoryHolder.h"

#include <algorithm>
#include <set>

namespace
{
// The library tracks of the mixes, each once, in first-seen order.
std::vector<juce::int64> tracksOfMixes(const std::vector<juce::int64>& mixIds, MusicRepository& library)
{
    std::vector<juce::int64> trackIds;
    std::set<juce::int64> seen;
    for (const auto mixId : mixIds)
        for (const auto trackId : getMixTrackIds(mixId, library))
            if (seen.insert(trackId).second)
                trackIds.push_back(trackId);
    return trackIds;
}
} // namespace

DeviceMixLibraryComponent::DeviceMixLibraryComponent(MusicRepository& repository, IMixLibraryComponent* computerMixes)
    : MixLibraryComponent(repository), computerMixes(computerMixes)
{
}

bool DeviceMixLibraryComponent::acceptsDescription(const juce::String& description)
{
    const bool anyKind = !parseCaseDragDescription(description).empty() ||
                         !parseTrackDragDescription(description).empty() ||
                         !parseMixDragDescription(description).empty();
    return anyKind && isComputerDragSource(description);
}

void DeviceMixLibraryComponent::dropDescription(const juce::String& description)
{
    const auto mixIds = parseMixDragDescription(description);
    if (mixIds.empty())
    {
        handOn(description);
        return;
    }
    // The question comes up only when the open mix is among those dropped. Cancelling it stops the
    // whole copy, not just that mix.
    if (computerMixes != nullptr &&
        std::find(mixIds.begin(), mixIds.end(), computerMixes->getCurrentMixId()) != mixIds.end() &&
        !computerMixes->canCloseCurrentMix())
        return;
    copyToDevice(mixIds);
}

void DeviceMixLibraryComponent::copyToDevice(const std::vector<juce::int64>& mixIds)
{
    // The dropped ids belong to the computer's library, so they are looked up there and not in
    // this view's own repository.
    auto& computer = *RepositoryHolder::getComputerRepository();
    std::vector<juce::int64> kept;
    const bool allKept = checkMixTracksAvailable(mixIds, kept, computer, true);
    auto trackIds = tracksOfMixes(kept, computer);
    locateMissingTracks(computer, trackIds, false, false);
    if (trackIds.empty())
        return;
    if (mixCopy != nullptr)
        mixCopy->copyMixesToDevice(kept, trackIds);
    setDragHighlight(false);
    if (!allKept)
        showMessageBox(juce::translate("transfer_to_device_missing_track_in_mix_title"),
                       juce::translate("transfer_to_device_missing_track_in_mix_message"));
}
