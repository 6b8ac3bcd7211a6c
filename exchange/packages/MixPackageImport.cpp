#include "exchange/packages/MixPackageImport.h"

#include "audioengine/graph/EngineGlobals.h"
#include "exchange/helpers/MixTracks.h"
#include "foundation/dialogs/MessageBoxService.h"
#include "foundation/files/ResourceFiles.h"
#include "foundation/holders/ILibraryComponent.h"
#include "foundation/holders/IMixLibraryComponent.h"
#include "foundation/holders/IPanelComponents.h"
#include "foundation/holders/ITrackAnalyzerQueue.h"
#include "foundation/holders/ITrackLibraryComponent.h"
#include "foundation/holders/IVantrelleComponent.h"
#include "foundation/holders/VantrelleHolder.h"
#include "mixmodel/clip/AudioClip.h"
#include "mixmodel/document/MixDocument.h"
#include "mixmodel/editor/ISequencerComponent.h"
#include "mixmodel/undo/JuceUndoManager.h"
#include "musicdb/discid/DiscIdDictionary.h"
#include "musicdb/holders/RepositoryHolder.h"
#include "musicdb/repository/MusicRepository.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace
{
// A clip and the package file it names.
struct ClipFile
{
    AudioClip* clip;
    juce::File file;
};

// The package's document, or null when it does not load. The plain form is re-mapped through the
// clips' global ids first and read as it stands when that fails.
std::unique_ptr<MixDocument> loadPackageDocument(bool obfuscated, const juce::File& file)
{
    const juce::String path = file.getFullPathName();
    auto document = std::make_unique<MixDocument>(juce::String());
    if (obfuscated)
        return document->loadFromFile(path).isEmpty() ? std::move(document) : nullptr;
    if (document->importRemappingTracks(file.loadFileAsString(), true).isEmpty())
        return document;
    document = std::make_unique<MixDocument>(juce::String()); // the failed load left it partly filled
    return document->loadFromXmlFile(path, true).isEmpty() ? std::move(document) : nullptr;
}

// The clip's file name, written on either system.
juce::String clipFileName(const AudioClip& clip)
{
    const juce::String path = clip.getFilePath();
    const int slash = std::max(path.lastIndexOfChar('/'), path.lastIndexOfChar('\\'));
    return path.substring(slash + 1);
}

// Every file directly in the folder, hidden ones too, by name.
juce::Array<juce::File> listPackageFolder(const juce::File& folder)
{
    auto files = folder.findChildFiles(juce::File::findFiles, false, "*");
    files.sort();
    return files;
}

// Each clip with the first listed file of its name; false when a clip's file is missing.
bool matchClipFiles(MixDocument& document, const juce::Array<juce::File>& files, std::vector<ClipFile>& matched)
{
    for (auto* clip : collectAudioClips(document))
    {
        const juce::String name = clipFileName(*clip);
        const auto* found = std::find_if(files.begin(), files.end(),
                                         [&name](const juce::File& file) { return file.getFileName() == name; });
        if (found == files.end())
            return false;
        matched.push_back({clip, *found});
    }
    return true;
}

// Imports the files and waits; false when another import runs or the program quits meanwhile.
bool importIntoComputerLibrary(const juce::Array<juce::File>& files)
{
    auto* tracks = VantrelleHolder::getComputerTrackLibraryComponent();
    if (tracks == nullptr)
        return false;
    juce::StringArray paths;
    for (const auto& file : files)
        paths.add(file.getFullPathName());
    try
    {
        tracks->importFilesAndWait(paths, false);
        return true;
    }
    catch (const ImportAlreadyInProgressException&)
    {
        return false;
    }
    catch (const QuitException&)
    {
        return false;
    }
}

// Points each clip at its imported track; false when a file did not become a track.
bool pointClipsAtTracks(const std::vector<ClipFile>& matched, std::vector<juce::int64>& trackIds)
{
    MusicRepository& repository = *RepositoryHolder::getComputerRepository();
    const MusicRepository::ReadLock lock(repository);
    for (const auto& [clip, file] : matched)
    {
        const juce::String path = file.getFullPathName();
        clip->setFilePath(path);
        const juce::int64 trackId = repository.findTrackId(lock, DiscIdDictionary::getInstance().getDiscId(path), path);
        if (trackId == -1)
            return false;
        clip->getLocalContext().setLibraryId(trackId);
        trackIds.push_back(trackId);
    }
    return true;
}

// Hands the document to the mix view as a new mix with the program's sleeve, stored under its name.
bool openAsNewMix(std::unique_ptr<MixDocument> document, const std::vector<juce::int64>& trackIds)
{
    auto* library = VantrelleHolder::getComputerLibraryComponent();
    auto* mixLibrary = library != nullptr ? library->getMixLibraryComponent() : nullptr;
    auto* sequencer = dynamic_cast<IMixSequencerComponent*>(VantrelleHolder::getMixSequencerComponent());
    if (mixLibrary == nullptr || sequencer == nullptr)
        return false;
    document->prepareProcesses(vexolin::audioengine::getEngineBlockSize(), true);
    const juce::String name = document->getDocumentName();
    fixAllIgnoresOverlappingLoops(*document);
    if (!mixLibrary->createNewMix())
        return false;
    sequencer->setMixDocument(std::move(document));
    if (auto* queue = VantrelleHolder::getTrackAnalyzerQueue())
        queue->prioritizeTracks(trackIds);
    if (auto* main = VantrelleHolder::getVantrelleComponent(); main != nullptr && main->getMixListComponent() != nullptr)
        main->getMixListComponent()->dropFileOnContent(juce::File(getResourceFile("sleeve.jpg")));
    mixLibrary->saveCurrentMixRecord(name);
    // The sleeve's drop marked the mix changed, but it has just been stored whole: quitting now must
    // not ask to save it.
    JuceUndoManager::getInstance()->setChanged(false);
    return true;
}
} // namespace

bool importMixFile(bool obfuscated, juce::File file)
{
    if (file == juce::File())
    {
        auto* chooser = MessageBoxService::installed();
        file = chooser != nullptr ? chooser->chooseFileToOpen("Import Mix", {}, {}) : juce::File();
        if (file == juce::File())
            return false;
    }
    if (!file.existsAsFile())
        return false;
    auto document = loadPackageDocument(obfuscated, file);
    if (document == nullptr)
        return false;
    const auto files = listPackageFolder(file.getParentDirectory());
    std::vector<ClipFile> matched;
    if (!matchClipFiles(*document, files, matched) || !importIntoComputerLibrary(files))
        return false;
    std::vector<juce::int64> trackIds;
    if (!pointClipsAtTracks(matched, trackIds))
        return false;
    return openAsNewMix(std::move(document), trackIds);
}
