/*
 * Turns drops on the computer's case tab into calls on the tab routes. Dragged descriptions are
 * accepted when they parse as cases or mixes from outside the computer; mixes are handed on whole,
 * while cases are first narrowed to those that pass the check against the device library. Audio
 * files take the separate file-drag path and end at the track library. Without routes nothing is
 * handed on.
 */
#include "libraryviews/cases/ComputerCaseLibraryComponent.h"

#include "exchange/drag/DragDescriptions.h"
#include "exchange/helpers/ImportableFiles.h"
#include "exchange/helpers/MixTracks.h"
#include "foundation/dialogs/MessageBoxService.h"
#include "libraryviews/cases/CaseTabRoutes.h"
#include "musicdb/holders/RepositoryHolder.h"

bool ComputerCaseLibraryComponent::acceptsDescription(const juce::String& description)
{
    return (!parseCaseDragDescription(description).empty() || !parseMixDragDescription(description).empty()) &&
           !isComputerDragSource(description);
}

void ComputerCaseLibraryComponent::dropDescription(const SourceDetails& details)
{
    const auto description = details.description.toString();
    if (!parseMixDragDescription(description).empty())
    {
        if (routes != nullptr)
            routes->dropOnMixLibrary(details);
        return;
    }
    // The device library can be closed when the device goes, so the pointer is tested before the
    // case check dereferences it.
    auto* device = RepositoryHolder::getDeviceRepository();
    if (device == nullptr || routes == nullptr)
        return;
    std::vector<juce::int64> qualifying;
    // Cases that fail the check are left out of qualifying and make the result false: of three
    // cases with one incomplete, two are copied and the message follows.
    const bool all = checkCaseTracksAvailable(parseCaseDragDescription(description), qualifying, *device, false);
    routes->copyCasesToComputer(qualifying);
    setDragHighlight(false);
    if (!all)
        showMessageBox(juce::translate("transfer_to_computer_missing_track_in_case_title"),
                       juce::translate("transfer_to_computer_missing_track_in_case_message"));
}

bool ComputerCaseLibraryComponent::isInterestedInFileDrag(const juce::StringArray& files)
{
    return containsImportableAudioFiles(files, true);
}

void ComputerCaseLibraryComponent::fileDragEnter(const juce::StringArray&, int, int)
{
    setDragHighlight(true);
    if (routes == nullptr || !routes->isTrackImportRunning())
        setMouseCursor(juce::MouseCursor::CopyingCursor);
}

void ComputerCaseLibraryComponent::fileDragExit(const juce::StringArray&)
{
    setMouseCursor(juce::MouseCursor::NormalCursor);
    setDragHighlight(false);
}

void ComputerCaseLibraryComponent::filesDropped(const juce::StringArray& files, int x, int y)
{
    // A drop ends the drag without a fileDragExit, so the cursor and highlight are reset here too.
    setMouseCursor(juce::MouseCursor::NormalCursor);
    setDragHighlight(false);
    if (routes != nullptr)
        routes->dropFilesOnTrackLibrary(files, x, y);
}
