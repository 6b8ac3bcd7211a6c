/*
 * Sorts what is dropped on the computer's mix view by kind: mixes go to mixCopy, cases to the
 * frame, and audio files to the file handler. Descriptions arrive through the base class's drag
 * methods, which call acceptsDescription and dropDescription, while files come through the
 * separate file-drag callbacks.
 */
#include "libraryviews/mixes/ComputerMixLibraryComponent.h"

#include "exchange/drag/DragDescriptions.h"
#include "exchange/helpers/ImportableFiles.h"
#include "exchange/helpers/MixTracks.h"
#include "foundation/dialogs/MessageBoxService.h"
#include "libraryviews/mixes/IMixCopy.h"
#include "musicdb/holders/RepositoryHolder.h"

void ComputerMixLibraryComponent::setFileDropHandler(std::function<void(const juce::StringArray&, int, int)> handler,
                                                     std::function<bool()> isImporting)
{
    fileDropHandler = std::move(handler);
    importRunning = std::move(isImporting);
}

bool ComputerMixLibraryComponent::acceptsDescription(const juce::String& description)
{
    const bool mixesOrCases =
        !parseCaseDragDescription(description).empty() || !parseMixDragDescription(description).empty();
    // Drags that began in the computer library are refused, since its mixes and cases are already
    // here.
    return mixesOrCases && !isComputerDragSource(description);
}

void ComputerMixLibraryComponent::dropDescription(const juce::String& description)
{
    const auto mixIds = parseMixDragDescription(description);
    if (mixIds.empty())
    {
        if (!parseCaseDragDescription(description).empty())
            handOn(description);
        return;
    }
    if (!RepositoryHolder::hasDeviceRepository())
        return;
    std::vector<juce::int64> kept;
    const bool allKept = checkMixTracksAvailable(mixIds, kept, *RepositoryHolder::getDeviceRepository(), false);
    if (mixCopy != nullptr)
        mixCopy->copyMixesToComputer(kept);
    // itemDropped clears the highlight only after this method returns, so it goes off here, ahead
    // of the message box.
    setDragHighlight(false);
    if (!allKept)
        showMessageBox(juce::translate("transfer_to_computer_missing_track_in_mix_title"),
                       juce::translate("transfer_to_computer_missing_track_in_mix_message"));
}

bool ComputerMixLibraryComponent::isInterestedInFileDrag(const juce::StringArray& files)
{
    return containsImportableAudioFiles(files, true);
}

void ComputerMixLibraryComponent::fileDragEnter(const juce::StringArray&, int, int)
{
    setDragHighlight(true);
    // Without an importRunning callback no import is assumed. During an import the view still
    // lights up, but the cursor does not promise a copy.
    if (!importRunning || !importRunning())
        setMouseCursor(juce::MouseCursor::CopyingCursor);
}

void ComputerMixLibraryComponent::fileDragExit(const juce::StringArray&)
{
    setMouseCursor(juce::MouseCursor::NormalCursor);
    setDragHighlight(false);
}

void ComputerMixLibraryComponent::filesDropped(const juce::StringArray& files, int x, int y)
{
    if (fileDropHandler)
        fileDropHandler(files, x, y);
}
