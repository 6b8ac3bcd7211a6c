/*
 * Writes a mix and its audio files as a package that does not depend on the library's folders. The
 * menu-style entry point loads a separate copy of the selected mix from the repository, and the
 * two packaging functions first point the clips at bare file names and then save the document,
 * differing only in the file form. That order matters, because the saved document has to carry the
 * new names.
 */
#include "exchange/packages/MixPackageExport.h"

#include "exchange/helpers/MixTracks.h"
#include "foundation/dialogs/MessageBoxService.h"
#include "foundation/holders/ILibraryComponent.h"
#include "foundation/holders/IMixLibraryComponent.h"
#include "foundation/holders/VantrelleHolder.h"
#include "foundation/logging/Logger.h"
#include "mixmodel/clip/AudioClip.h"
#include "mixmodel/document/MixDocument.h"
#include "musicdb/holders/RepositoryHolder.h"
#include "musicdb/import/TrackFileRefs.h"
#include "musicdb/repository/MusicRepository.h"

#include <memory>

namespace
{
constexpr const char* packageExtension = ".vrk";

// Points every clip whose track is in the current library at its file in the package folder.
void packageClipFiles(MixDocument& document, const juce::File& folder, bool copyFiles)
{
    for (auto* clip : collectAudioClips(document))
    {
        TrackFileRef track;
        // A clip without a track in this library keeps its path as it is, and no file is copied
        // for it.
        if (!getTrackFileRef(clip->getLocalContext().getLibraryId(), track))
            continue;
        const juce::File source(track.audioFile);
        if (!copyFiles)
        {
            // A path such as "/Music/a.wav" shrinks to "a.wav".
            clip->setFilePath(source.getFileName());
            continue;
        }
        // The name is made per clip, so two clips of the same track get two copies. A fresh UUID
        // also keeps sources of equal name from different folders apart in the one package folder.
        // The extension already includes its dot.
        const juce::File copy = folder.getChildFile(juce::Uuid().toString() + source.getFileExtension());
        if (!source.copyFileTo(copy))
            logWarning("Mix export: could not copy " + source.getFullPathName() + " to " + copy.getFullPathName());
        clip->setFilePath(copy.getFileName());
    }
}

// Null when the computer library or its mix library is not there; the caller treats both like a
// missing selection.
IMixLibraryComponent* computerMixLibrary()
{
    auto* library = VantrelleHolder::getComputerLibraryComponent();
    return library != nullptr ? library->getMixLibraryComponent() : nullptr;
}

// The stored mix as a new document, or null when it does not load (the mix may have gone meanwhile).
std::unique_ptr<MixDocument> loadStoredMix(juce::int64 mixId)
try
{
    auto document = std::make_unique<MixDocument>(juce::String());
    // The leading :: picks the global function that fills the document, not this one. A non-empty
    // result is an error text, and exceptions end as null as well, so the caller has one case to
    // check.
    if (::loadStoredMix(mixId, *RepositoryHolder::getComputerRepository(), *document).isNotEmpty())
        return nullptr;
    return document;
}
catch (const std::exception&)
{
    return nullptr;
}
} // namespace

void exportCurrentMix(bool obfuscate)
{
    auto* mixLibrary = computerMixLibrary();
    auto* chooser = MessageBoxService::installed();
    // -1 stands for no selection and for no mix library alike.
    const juce::int64 mixId = mixLibrary != nullptr ? mixLibrary->getSelectedMixId() : -1;
    if (mixId == -1 || chooser == nullptr)
        return;
    juce::File target = chooser->chooseFileToSave("Export Mix", {}, {}, true);
    if (target == juce::File())
        return;
    // "Set" becomes "Set.vrk", while "Set.xml" keeps the extension the user typed.
    if (target.getFileExtension().isEmpty())
        target = target.withFileExtension(packageExtension);
    // Loaded only after the target is chosen, so a cancelled dialog costs nothing. Packaging
    // rewrites clip paths, and on this copy that leaves the document open in the editor alone.
    const auto document = loadStoredMix(mixId);
    if (document == nullptr)
        return;
    if (obfuscate)
        exportObfuscatedMixWithTracks(*document, target, true);
    else
        exportMixWithTracks(*document, target, true);
}

void exportMixWithTracks(MixDocument& document, const juce::File& target, bool copyFiles)
{
    // The package folder is the target's own folder, which lets the clips name their files without
    // any path.
    packageClipFiles(document, target.getParentDirectory(), copyFiles);
    if (const auto error = document.saveAsXmlFile(target.getFullPathName()); error.isNotEmpty())
        logWarning("Mix export: " + error);
}

void exportObfuscatedMixWithTracks(MixDocument& document, const juce::File& target, bool copyFiles)
{
    packageClipFiles(document, target.getParentDirectory(), copyFiles);
    if (const auto error = document.saveToFile(target.getFullPathName()); error.isNotEmpty())
        logWarning("Mix export: " + error);
}
