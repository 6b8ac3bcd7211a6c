/*
 * Moves whole mix documents between files and the program. Exporting writes the editor's mix when
 * it has content, otherwise the stored document of the selected library mix, and gathers a failure
 * of either path in one error text shown at the end. Importing builds a new document, tries two
 * readings of the text and prepares the result before the sequencer takes it over.
 */
#include "app/main/MixDocumentFiles.h"

#include "app/main/CommandTargets.h"
#include "app/main/StoredMixReading.h"
#include "audioengine/graph/EngineGlobals.h"
#include "exchange/helpers/MixTracks.h"
#include "foundation/dialogs/MessageBoxService.h"
#include "foundation/holders/IMixLibraryComponent.h"
#include "mixmodel/document/MixDocument.h"
#include "mixmodel/editor/ISequencerComponent.h"
#include "musicdb/holders/RepositoryHolder.h"
#include "musicdb/repository/DbBlob.h"

#include <mutex>
#include <sstream>

namespace
{
const char* const chooserExportTitle = "Export Mix";
const char* const chooserImportTitle = "Import Mix";

juce::String saveEditorMix(MixDocument& mix, const juce::File& target)
{
    // Held until the file is written, so the saved document cannot mix two states of an edit made
    // under the same lock.
    const std::lock_guard guard(mix.getLock());
    return mix.saveToFile(target.getFullPathName());
}

// The stored document, de-scrambled and inflated, written to the file. It is read in full first, so a
// mix that went away or a document that does not decode leaves the file as it was.
juce::String copyStoredMix(juce::int64 mixId, const juce::File& target)
{
    return withStoredMixBlob(mixId, *RepositoryHolder::getComputerRepository(), [&](DbBlob& blob) -> juce::String {
        std::ostringstream decoded;
        // A throwaway document lends its decoder; the result goes to the stream.
        MixDocument({}).decodeBlobToStream(blob, decoded);
        const std::string text = decoded.str();
        // Empty output counts as a failed decode. Returning here also protects the target, because
        // JUCE's replaceWithData deletes the file when it is given zero bytes.
        if (text.empty())
            return "The stored document of the mix " + juce::String(mixId) + " cannot be read";
        return target.replaceWithData(text.data(), text.size()) ? juce::String()
                                                                : "Could not write " + target.getFullPathName();
    });
}

// The document read from the file: re-mapped first, else as it stands; null when neither reads it.
std::unique_ptr<MixDocument> readMixDocument(const juce::File& file)
{
    // A file that cannot be opened gives an empty text here, with no error of its own; the two
    // readings below decide what becomes of it.
    const juce::String text = file.loadFileAsString();
    auto document = std::make_unique<MixDocument>(juce::String());
    if (document->importRemappingTracks(text, true).isEmpty())
        return document;
    document = std::make_unique<MixDocument>(juce::String()); // the failed reading left it partly filled
    if (document->loadFromXmlString(text, true).isEmpty())
        return document;
    return nullptr;
}
} // namespace

juce::File withExtensionIfNone(const juce::File& chosen, const juce::String& extension)
{
    // Calling withFileExtension unconditionally would turn "set.xml" into "set.vrk"; a name that
    // has an extension is kept as typed.
    return chosen.getFileExtension().isEmpty() ? chosen.withFileExtension(extension) : chosen;
}

void exportMixDocumentFile()
{
    auto* chooser = MessageBoxService::installed();
    if (chooser == nullptr)
        return;
    const juce::File chosen = chooser->chooseFileToSave(chooserExportTitle, {}, {}, true);
    if (chosen == juce::File())
        return;
    const juce::File target = withExtensionIfNone(chosen, "vrk");
    // Stays empty when there is no mix to export, so that case ends without a box.
    juce::String error;
    if (auto* mix = editorMixIfNotEmpty())
        error = saveEditorMix(*mix, target);
    else if (auto* mixes = computerMixLibrary(); mixes != nullptr && mixes->getSelectedMixId() >= 0)
        error = readStoredMix([&] { return copyStoredMix(mixes->getSelectedMixId(), target); });
    if (error.isNotEmpty())
        showMessageBox(chooserExportTitle, error);
}

void importMixDocumentFile()
{
    auto* chooser = MessageBoxService::installed();
    auto* sequencer = mixSequencer();
    // Checked before the dialog opens, so the user is not asked for a file that could not be
    // installed.
    if (chooser == nullptr || sequencer == nullptr)
        return;
    const juce::File chosen = chooser->chooseFileToOpen(chooserImportTitle, {}, {});
    if (chosen == juce::File())
        return;
    auto document = readMixDocument(chosen);
    if (document == nullptr)
        return;
    // Has to precede the hand-over: the move below leaves this function without the document.
    document->prepareProcesses(vexolin::audioengine::getEngineBlockSize(), true);
    sequencer->setMixDocument(std::move(document));
}
