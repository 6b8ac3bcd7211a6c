/*
 * Decides what a drop from the computer does on the device's case tab. Tracks and mixes are handed
 * to the tab routes unchanged. Cases are checked against the computer library, and those that pass
 * are sent to the device together with one list of their tracks.
 */
#include "libraryviews/cases/DeviceCaseLibraryComponent.h"

#include "exchange/drag/DragDescriptions.h"
#include "exchange/helpers/MixTracks.h"
#include "exchange/trackops/MissingTracks.h"
#include "foundation/dialogs/MessageBoxService.h"
#include "libraryviews/cases/CaseTabRoutes.h"
#include "musicdb/holders/RepositoryHolder.h"

#include <set>

namespace
{
// The tracks of the cases, each once, in the order first met.
std::vector<juce::int64> tracksOfCases(const std::vector<juce::int64>& caseIds, MusicRepository& library)
{
    std::vector<juce::int64> tracks;
    std::set<juce::int64> seen;
    // The insert reports true only at the first meeting of an id, so cases with tracks 5, 7 and 7,
    // 9 give 5, 7, 9.
    for (const auto caseId : caseIds)
        for (const auto trackId : getCaseTrackIds(caseId, library))
            if (seen.insert(trackId).second)
                tracks.push_back(trackId);
    return tracks;
}
} // namespace

bool DeviceCaseLibraryComponent::acceptsDescription(const juce::String& description)
{
    // The source test stands outside the brackets because it applies to all three kinds: a drag
    // that began in the device library is refused.
    return (!parseCaseDragDescription(description).empty() || !parseTrackDragDescription(description).empty() ||
            !parseMixDragDescription(description).empty()) &&
           isComputerDragSource(description);
}

void DeviceCaseLibraryComponent::dropDescription(const SourceDetails& details)
{
    if (routes == nullptr)
        return;
    const auto description = details.description.toString();
    if (!parseTrackDragDescription(description).empty())
        return routes->dropOnTrackLibrary(details);
    if (!parseMixDragDescription(description).empty())
        return routes->dropOnMixLibrary(details);
    auto& computer = *RepositoryHolder::getComputerRepository();
    std::vector<juce::int64> qualifying;
    const bool all = checkCaseTracksAvailable(parseCaseDragDescription(description), qualifying, computer, true);
    // Built from the qualifying cases and not from all that were dropped, so a rejected case adds
    // no tracks to the copy.
    auto tracks = tracksOfCases(qualifying, computer);
    locateMissingTracks(computer, tracks, false, false);
    routes->copyCasesToDevice(qualifying, tracks);
    setDragHighlight(false);
    if (!all)
        showMessageBox(juce::translate("transfer_to_device_missing_track_in_case_title"),
                       juce::translate("transfer_to_device_missing_track_in_case_message"));
}
