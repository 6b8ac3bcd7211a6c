// Writing a mix: its record, its document blob and its mixtracks rows.
#include "libraryviews/mixes/ComputerMixLibraryComponent.h"

#include "exchange/helpers/MixTracks.h"
#include "foundation/dialogs/MessageBoxService.h"
#include "foundation/holders/IVantrelleComponent.h"
#include "foundation/holders/VantrelleHolder.h"
#include "libraryviews/mixes/MixSaveAsDialog.h"
#include "libraryviews/panels/MixComponent.h"
#include "mixeditor/sequencer/MixSequencerComponent.h"
#include "mixeditor/timeline/ChannelLayoutComponent.h"
#include "mixmodel/clip/AudioClip.h"
#include "mixmodel/document/MixDocument.h"
#include "mixmodel/undo/JuceUndoManager.h"
#include "musicdb/repository/MusicRepository.h"

#include <mutex>

namespace
{
void refreshMenus()
{
    if (auto* main = VantrelleHolder::getVantrelleComponent())
        main->menuItemsChanged();
}

// The repository caches a record before it writes it: after a rolled-back change the stored record is
// put back into the cache by writing it in a transaction that is rolled back too.
void restoreCachedMix(MusicRepository& repository, juce::int64 mixId, const tl::MixMd& stored)
{
    try
    {
        const MusicRepository::WriteLock lock(repository);
        ScopedTransaction undone(repository);
        repository.updateMix(lock, undone, mixId, stored);
    }
    catch (const std::exception&)
    {
        // The cache took the record before the write failed.
    }
}

// Empty when the sequencer's layout is missing or of another type.
juce::String previewMarkersOf(MixComponent& panel)
{
    auto* layout = dynamic_cast<ChannelLayoutComponent*>(panel.getMixSequencer().getChannelLayout());
    return layout != nullptr ? layout->createPreviewMarkersXml() : juce::String();
}
} // namespace

MixDocument* ComputerMixLibraryComponent::editorDocument()
{
    auto* panel = getMixComponent();
    return panel != nullptr ? panel->getMixSequencer().getMixDocument() : nullptr;
}

// Compares identity, not content. A mix still being opened is not the editor's document, so a save
// of it must not pick up the sleeve and markers of the mix on show.
bool ComputerMixLibraryComponent::isShownInEditor(MixDocument& document)
{
    return editorDocument() == &document;
}

// Writes the record and the document blob in one transaction, committed only when both succeeded.
// Returns an empty text on success and otherwise the error. An empty name keeps the stored one.
juce::String ComputerMixLibraryComponent::saveMixToRepository(juce::int64 mixId, MixDocument& document,
                                                              const juce::String& name)
{
    juce::String error;
    // Taken before any change, as restoreCachedMix needs the old record. It stands outside the
    // try, so a failure here reaches the caller as an exception.
    const auto stored = getMixRecord(mixId);
    try
    {
        // The blob is written from the document that was measured.
        const std::lock_guard documentLock(document.getLock());
        const int size = document.measureBlobSize();
        // Size 0 means the document cannot be archived; it ends here, before a transaction is
        // opened.
        if (size == 0)
            error = "Document save error: the mix cannot be archived";
        else
        {
            const MusicRepository::WriteLock lock(repository);
            ScopedTransaction transaction(repository);
            auto record = stored;
            if (name.isNotEmpty())
                record.name = name;
            if (isShownInEditor(document))
            {
                record.mix_image = getMixComponent()->storeSleeveForMix(record.mix_image);
                record.preview_markers = previewMarkersOf(*getMixComponent());
            }
            record.play_time_secs = document.getLengthInSeconds();
            repository.updateMix(lock, transaction, mixId, record);
            // The blob is created with the measured size. A text returned by saveToBlob skips the
            // commit, which also undoes the record update above.
            error = document.saveToBlob(*repository.createMixContentBlob(lock, transaction, mixId, size));
            if (error.isEmpty())
                transaction.commit();
        }
    }
    catch (const std::exception& failure)
    {
        error = juce::String::fromUTF8(failure.what());
        // An exception without a text would otherwise pass for success, since an empty text means
        // just that.
        if (error.isEmpty())
            error = "unknown save mix error";
    }
    catch (...)
    {
        error = "unknown save mix error";
    }
    // Runs after the try block has released its locks; restoreCachedMix takes its own.
    if (error.isNotEmpty())
        restoreCachedMix(repository, mixId, stored);
    refreshMenus();
    return error;
}

// Replaces the mix's rows: the stored ones are removed, then each audio clip gets a row, indexed
// 0, 1, 2 in the order collected. One track used by three clips makes three rows, so a removal
// names the index as well as the track. The document lock keeps the clips unchanged throughout.
void ComputerMixLibraryComponent::writeMixTracks(juce::int64 mixId, MixDocument& document)
{
    const std::lock_guard documentLock(document.getLock());
    std::vector<std::pair<juce::int64, juce::int64>> stored;
    {
        // The block ends the read lock before the write lock is requested; asking for it while
        // still reading could block forever.
        const MusicRepository::ReadLock lock(repository);
        stored = repository.getMixTracks(lock, mixId, nullptr);
    }
    // One transaction, so that no crash leaves the mix without its rows.
    const MusicRepository::WriteLock lock(repository);
    ScopedTransaction transaction(repository);
    for (const auto& [trackIndex, trackId] : stored)
        repository.removeMixTrack(transaction, mixId, trackId, trackIndex);
    juce::int64 index = 0;
    for (auto* clip : collectAudioClips(document))
        repository.insertMixTrack(lock, transaction, mixId, clip->getLibraryId(), index++, clip->getVisibleSourceStart());
    transaction.commit();
}

// The rows are written only once the record and blob are committed, in a transaction of their own.
// A failed save is shown here and returned as false; an exception from the rows goes on to the
// caller.
bool ComputerMixLibraryComponent::storeMix(juce::int64 mixId, MixDocument& document, const juce::String& name)
{
    const auto error = saveMixToRepository(mixId, document, name);
    if (error.isNotEmpty())
    {
        showNativeMessageBox(MessageBoxIcon::warning, juce::translate("save_mix_error"), error);
        return false;
    }
    writeMixTracks(mixId, document);
    return true;
}

// The new name is put into the document first, so that the blob is written after the change. The
// list is refreshed whether or not the save succeeded.
void ComputerMixLibraryComponent::saveMix(juce::int64 mixId, MixDocument& document, const juce::String& name)
{
    document.setDocumentName(name);
    storeMix(mixId, document, name);
    refreshMixList();
}

// Saves under the name already stored. When the save fails, the changed flag stays as it was and
// no message is sent.
void ComputerMixLibraryComponent::writeMix(juce::int64 mixId, MixDocument& document)
{
    document.setDocumentName(getMixRecord(mixId).name);
    if (!storeMix(mixId, document, {}))
        return;
    JuceUndoManager::getInstance()->setChanged(false);
    sendChangeMessage();
}

void ComputerMixLibraryComponent::writeCurrentMix(MixDocument& document)
{
    // An id of -1 means that no stored mix is open, so there is nothing to write to.
    if (getCurrentMixId() != -1)
        writeMix(getCurrentMixId(), document);
}

void ComputerMixLibraryComponent::renameAndSaveMix(juce::int64 mixId, MixDocument& document)
{
    // The same name is allowed, so Save works at once and the mix can be saved without renaming
    // it.
    MixSaveAsDialog dialog(juce::translate("edit_mix"), getMixRecord(mixId).name, true);
    runSaveDialog(mixId, document, dialog);
}

// Repeats itself until the name is free or the dialog is cancelled. If "Set A" is to become "Set
// B" and that exists, a message appears and the next dialog starts with "Set B".
void ComputerMixLibraryComponent::runSaveDialog(juce::int64 mixId, MixDocument& document, MixSaveAsDialog& dialog)
{
    if (dialog.runModalLoop() != 1)
        return;
    const auto name = dialog.getName();
    bool taken;
    {
        const MusicRepository::ReadLock lock(repository);
        // The mix's own name does not count as taken. The block releases the read lock before
        // saveMix writes and before a message box waits for the user.
        taken = name != repository.getMix(lock, mixId).name && repository.mixNameExists(lock, name);
    }
    if (!taken)
    {
        saveMix(mixId, document, name);
        return;
    }
    showNativeMessageBox(MessageBoxIcon::none, juce::translate("edit_mix_same_name_title"),
                         juce::translate("edit_mix_same_name_message"));
    // The new dialog is a temporary that lives until this call returns, so the reference stays
    // valid throughout.
    runSaveDialog(mixId, document, *dialog.askAgain());
}
