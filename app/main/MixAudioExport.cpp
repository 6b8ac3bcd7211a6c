/*
 * Asks for a target file, picks the mix to render and hands the exporter a document of its own.
 * The editor's mix comes first, cloned under its lock; when it is empty, the selected library mix
 * is loaded from the repository. Rendering therefore never works on the document open in the
 * editor.
 */
#include "app/main/MixAudioExport.h"

#include "app/main/CommandTargets.h"
#include "app/main/StoredMixReading.h"
#include "exchange/helpers/MixTracks.h"
#include "exchange/mixexport/MixExportManager.h"
#include "exchange/mixexport/MixExportTarget.h"
#include "foundation/dialogs/MessageBoxService.h"
#include "foundation/holders/IMixLibraryComponent.h"
#include "mixmodel/document/MixDocument.h"
#include "musicdb/holders/RepositoryHolder.h"
#include "musicdb/records/MixMd.h"

#include <memory>
#include <mutex>

namespace
{
const char* const oggExtension = "ogg";

juce::int64 selectedLibraryMix()
{
    auto* mixes = computerMixLibrary();
    return mixes != nullptr ? mixes->getSelectedMixId() : -1;
}

juce::File defaultTarget()
{
    const juce::int64 mixId = selectedLibraryMix();
    if (mixId < 0)
        return {};
    // A non-negative id proves that the library exists, so its pointer needs no second test.
    return proposedMixExportFile(computerMixLibrary()->getMixRecord(mixId).name);
}

std::unique_ptr<MixDocument> cloneEditorMix(MixDocument& mix)
{
    // Held for the whole copy, so that no other holder of this lock can change the mix halfway
    // through.
    const std::lock_guard guard(mix.getLock());
    return mix.clone();
}

// The stored mix as a new document; null, with the reason shown, when it cannot be loaded.
std::unique_ptr<MixDocument> loadLibraryMix(juce::int64 mixId)
{
    auto document = std::make_unique<MixDocument>(juce::String());
    const juce::String error = readStoredMix(
        [&] { return loadStoredMix(mixId, *RepositoryHolder::getComputerRepository(), *document); });
    if (error.isEmpty())
        return document;
    showMessageBox(TRANS("menu_item_title_export_mix"), error);
    return nullptr;
}

std::unique_ptr<MixDocument> documentToRender()
{
    if (auto* mix = editorMixIfNotEmpty())
        return cloneEditorMix(*mix);
    if (const juce::int64 mixId = selectedLibraryMix(); mixId >= 0)
        return loadLibraryMix(mixId);
    return nullptr;
}
} // namespace

bool exportMixAsOgg(MixExportManager& exporter)
{
    auto* chooser = MessageBoxService::installed();
    if (chooser == nullptr)
        return false;
    const juce::File chosen =
        chooser->chooseFileToSave(TRANS("menu_item_title_export_mix"), defaultTarget(), "*.ogg", true);
    if (chosen == juce::File())
        return false;
    // The document is made after the dialog closes, so it holds the mix as it is then. release()
    // gives up ownership to the exporter, and a chosen "set.wav" becomes "set.ogg".
    if (auto document = documentToRender())
        exporter.startExport(-1, -1, document.release(), chosen.withFileExtension(oggExtension));
    // Also true when there was no mix to render or it failed to load; false means no chooser or no
    // chosen file.
    return true;
}
