// The current mix: new mixes under generated names, saving, saving under another name, renaming and
// the question about unsaved changes before the mix is replaced.
#include "libraryviews/mixes/ComputerMixLibraryComponent.h"

#include "exchange/helpers/MixTracks.h"
#include "foundation/dialogs/MessageBoxService.h"
#include "foundation/holders/OriginString.h"
#include "libraryviews/NumberedName.h"
#include "libraryviews/mixes/MixSaveAsDialog.h"
#include "libraryviews/panels/MixComponent.h"
#include "mixeditor/sequencer/MixSequencerComponent.h"
#include "mixmodel/document/MixDocument.h"
#include "mixmodel/undo/JuceUndoManager.h"
#include "musicdb/repository/MixRowCopies.h"

namespace
{
// The box's results for its first two buttons; askToSaveCurrentMix treats any other value as a
// cancel.
enum SaveAnswer
{
    yes = 1,
    no = 2
};

int askToSaveChanges()
{
    return showNativeYesNoCancelBox(MessageBoxIcon::warning, juce::translate("save_mix_current_mix_title"),
                                    juce::translate("save_mix_current_mix_message"));
}

void showNoTracksToSave()
{
    showNativeMessageBox(MessageBoxIcon::none, juce::translate("save_mix_no_tracks_title"),
                         juce::translate("save_mix_no_tracks_message"));
}
} // namespace

bool ComputerMixLibraryComponent::askToSaveCurrentMix(bool allowDeleteUnsaved)
{
    auto* document = editorDocument();
    const auto mixId = getCurrentMixId();
    if (mixId == -1 || document == nullptr)
        return false;
    // A mix that was never saved is asked about even without changes; a saved one only when the
    // undo manager reports some.
    if (!document->isNew() && !JuceUndoManager::getInstance()->hasChanged())
        return false;
    // Anything but Yes and No (Cancel, Escape, no box at all) keeps the mix open.
    const int answer = askToSaveChanges();
    // A new mix still has its generated name, so Yes asks for one first. A saved mix is written
    // under the name it has.
    if (answer == yes && document->isNew())
        renameAndSaveMix(mixId, *document);
    else if (answer == yes)
        writeCurrentMix(*document);
    else if (answer == no && document->isNew() && allowDeleteUnsaved && storedMixIsEmpty(mixId))
        deleteMixes({mixId});
    return answer != yes && answer != no;
}

bool ComputerMixLibraryComponent::storedMixIsEmpty(juce::int64 mixId)
{
    // The read lock is let go before the mix is deleted: a reader waits for no other to become the writer.
    MixDocument stored({});
    // The result of the load and the document must both be empty. If either is not, the mix is
    // kept.
    return loadStoredMix(mixId, repository, stored).isEmpty() && stored.isEmpty();
}

bool ComputerMixLibraryComponent::canCloseCurrentMix()
{
    // Passing true means that answering No can also delete the open mix, if it was never saved and
    // is stored empty.
    return !askToSaveCurrentMix(true);
}

bool ComputerMixLibraryComponent::createNewMix()
{
    auto* panel = getMixComponent();
    if (panel == nullptr || askToSaveCurrentMix(true))
        return false;
    auto& sequencer = panel->getMixSequencer();
    // Playback stops only after the question, so cancelling leaves the current mix playing.
    sequencer.setPlaying(false);

    const auto parts = NumberedName::fromKeys("mix_name_start", "mix_name_end");
    unsigned largest;
    {
        // The lock covers just the search for the number and is released before insertMix writes.
        // If 4 is the largest number in use, the new name gets 5.
        const MusicRepository::ReadLock lock(repository);
        largest = getLargestMixNameNumber(repository, lock, parts.start, parts.end);
    }
    const auto now = juce::Time::getCurrentTime();
    tl::MixMd record;
    record.name = parts.withNumber(largest + 1);
    record.date_created = now.toMilliseconds();
    record.year = now.getYear();
    record.creator_id = makeOriginString();
    const auto mixId = repository.insertMix(record);
    setCurrentMixId(mixId);

    sequencer.setDocument(std::make_unique<MixDocument>(juce::String()));
    panel->showNewMixTitle();
    moveEditorToStart();
    // The editor's document stays new; a second one stores the empty mix.
    MixDocument empty({});
    // This stored empty document is what storedMixIsEmpty later reads back, so that No can remove
    // a mix nobody filled. As the editor's own document is still new, the first real save asks for
    // a name.
    writeMix(mixId, empty);
    refreshMixList();
    return true;
}

void ComputerMixLibraryComponent::saveCurrentMix()
{
    auto* document = editorDocument();
    if (document == nullptr || getCurrentMixId() == -1)
        return;
    // A saved mix is written even when it has become empty. Only a new one is refused for having
    // no tracks, and a new one with tracks goes through the name dialog.
    if (!document->isNew())
        writeMix(getCurrentMixId(), *document);
    else if (document->isEmpty())
        showNoTracksToSave();
    else
        renameAndSaveMix(getCurrentMixId(), *document);
}

void ComputerMixLibraryComponent::saveCurrentMixAs()
{
    auto* document = editorDocument();
    if (document == nullptr)
        return;
    if (document->isEmpty())
    {
        showNoTracksToSave();
        return;
    }
    // The new mix starts from the open mix's record, so details such as year and rating carry
    // over; only the name and the sleeve row are replaced.
    auto record = getMixRecord(getCurrentMixId());
    MixSaveAsDialog dialog(juce::translate("save_mix_new"), record.name, false);
    if (dialog.runModalLoop() != 1)
        return;
    const auto name = dialog.getName();
    bool taken;
    {
        const MusicRepository::ReadLock lock(repository);
        taken = name != record.name && repository.mixNameExists(lock, name);
    }
    if (taken)
    {
        showNativeMessageBox(MessageBoxIcon::none, juce::translate("save_mix_same_name_title"),
                             juce::translate("save_mix_same_name_message"));
        // Starts over with a fresh dialog that offers the stored name again, not the refused one.
        // The return after it keeps this outer call from inserting a second mix.
        saveCurrentMixAs();
        return;
    }
    record.name = name;
    // Each mix owns its sleeve row: deleting or changing one picture leaves the other's.
    if (record.mix_image != 0)
        record.mix_image = copyMixImage(repository, record.mix_image);
    const auto mixId = repository.insertMix(record);
    // From here the editor's document belongs to the new mix. The earlier mix is not written, so
    // it keeps its last stored state, without the changes made since.
    setCurrentMixId(mixId);
    saveMix(mixId, *document, name);
}

void ComputerMixLibraryComponent::editCurrentMix()
{
    auto* document = editorDocument();
    if (document == nullptr || getCurrentMixId() == -1)
        return;
    // A saved mix goes straight to the name dialog. A new one gets the message first and then
    // saveCurrentMix, which asks for a name or reports that there are no tracks.
    if (!document->isNew())
    {
        renameAndSaveMix(getCurrentMixId(), *document);
        return;
    }
    showNativeMessageBox(MessageBoxIcon::none, juce::translate("save_mix_current_mix_title"),
                         juce::translate("save_mix_current_mix_message"));
    saveCurrentMix();
}

void ComputerMixLibraryComponent::saveCurrentMixRecord(const juce::String& name)
{
    // Stores the document along with the name, so pending edits are saved too. Without an open mix
    // or an editor nothing happens.
    if (auto* document = editorDocument(); document != nullptr && getCurrentMixId() != -1)
        saveMix(getCurrentMixId(), *document, name);
}
