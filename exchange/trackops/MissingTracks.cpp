/*
 * Asks the user for the files of tracks and mix clips whose audio is gone, and updates the library
 * and the mix with the answers. A mix is first searched for gaps: files unknown to the library are
 * chosen and imported, while known tracks go through a dialog each and are moved by fileRelocator.
 * The clips are then pointed at the resulting paths. Missing marks are refreshed along the way,
 * and a MissingMarksChange object flushes the library once on leaving if a mark changed. Dialogs
 * are shown with no repository or document lock held.
 */
#include "exchange/trackops/MissingTracks.h"

#include "exchange/helpers/MixTracks.h"
#include "exchange/helpers/TrackState.h"
#include "exchange/trackops/FileRelocator.h"
#include "exchange/trackops/MissingTrackDialog.h"
#include "foundation/dialogs/MessageBoxService.h"
#include "foundation/dialogs/ProgressDialogHolderNative.h"
#include "foundation/holders/ITrackLibraryComponent.h"
#include "foundation/holders/VantrelleHolder.h"
#include "foundation/logging/Logger.h"
#include "mixmodel/clip/AudioClip.h"
#include "mixmodel/document/MixDocument.h"
#include "musicdb/discid/DiscIdDictionary.h"
#include "musicdb/holders/RepositoryHolder.h"
#include "musicdb/repository/MusicRepository.h"

#include <algorithm>
#include <set>

namespace
{
constexpr int yesResult = 1, noResult = 2;
constexpr juce::int64 allowedSizeDifference = 2000;

MusicRepository& computerLibrary()
{
    return *RepositoryHolder::getComputerRepository();
}

void refreshComputerTrackView()
{
    if (auto* tracks = VantrelleHolder::getComputerTrackLibraryComponent())
        tracks->refresh();
}

// Flushes the computer library and refreshes its track view on the way out when a missing mark changed.
struct MissingMarksChange
{
    bool changed = false;

    // Running in the destructor covers each early return as well. Library errors are logged here,
    // because an exception that leaves a destructor ends the program.
    ~MissingMarksChange()
    {
        if (!changed)
            return;
        try
        {
            computerLibrary().flush();
            refreshComputerTrackView();
        }
        catch (const std::exception& error)
        {
            logError(juce::String("Missing tracks: the library changes were not written: ") + error.what());
        }
    }
};

std::shared_ptr<tl::TrackMd> readTrack(MusicRepository& repository, juce::int64 id)
{
    // The lock lasts for the lookup alone, and the shared pointer keeps the record usable
    // afterwards, so callers can show dialogs while they hold it.
    const MusicRepository::ReadLock lock(repository);
    return repository.getTrack(lock, id, false);
}

bool isAbsoluteLocation(const juce::String& location)
{
    return location.startsWithChar('/');
}

juce::File chooseFile(const juce::String& title)
{
    auto* service = MessageBoxService::installed();
    // Without an installed service the result is an empty file, the same as a cancelled chooser,
    // so the loops that call this come to an end.
    return service != nullptr ? service->chooseFileToOpen(title, {}, {}) : juce::File();
}

void warn(const char* key)
{
    showMessageBox(TRANS(juce::String(key) + "_title"), TRANS(juce::String(key) + "_message"));
}

bool sameExtension(const juce::String& oldPath, const juce::File& chosen)
{
    // Compared without case, so "a.MP3" accepts "b.mp3". The old path may still be relative, which
    // the ordinary juce::File constructor does not accept, hence the unchecked way of creating it.
    return juce::File::createFileWithoutCheckingPath(oldPath).getFileExtension().toLowerCase()
           == chosen.getFileExtension().toLowerCase();
}

juce::String libraryTrackChooserTitle(const tl::TrackMd& track)
{
    return TRANS("locate_track_title") + ": " + TRANS("track_title") + ": " + track.title + ", \n"
           + TRANS("track_artist") + ": " + track.artist + ", " + TRANS("track_album") + ": " + track.album;
}

// A relative location is taken as lying on the first connected volume.
juce::String absoluteOldPath(const juce::String& location)
{
    if (isAbsoluteLocation(location))
        return location;
    const auto roots = DiscIdDictionary::getInstance().getConnectedRoots();
    // With no volume connected the location stays relative, which is enough for
    // chooseFileForTrack, as it takes just the extension from it.
    return roots.isEmpty() ? location : roots[0] + location;
}

// The chosen file for a clip whose track is not in the library; nothing when cancelled.
std::optional<juce::String> chooseFileForClip(const juce::String& title, const juce::String& oldPath)
{
    for (;;)
    {
        const juce::File chosen = chooseFile(TRANS("locate_track_title") + " " + title);
        if (chosen == juce::File())
            return std::nullopt;
        // A name that does not exist opens the chooser again without a warning. A wrong extension
        // is explained first.
        if (!chosen.existsAsFile())
            continue;
        if (sameExtension(oldPath, chosen))
            return chosen.getFullPathName();
        warn("locate_not_same_file_type");
    }
}

juce::String missingTrackMessage(const juce::String& path)
{
    return TRANS("audio_file_does_not_exist_1") + path + TRANS("audio_file_does_not_exist_2_locate");
}

bool opensAsClip(juce::int64 id)
{
    // Creating a clip serves as the test of whether the track opens; the clip itself is not used.
    if (createClipForTrack(id) != nullptr)
        return true;
    warn("opened_file_broken_track");
    return false;
}

// Empties chosen when the import cannot start or is broken off, so that useImportedTracks then
// leaves the clips as they are.
void importChosenFiles(const juce::StringArray& files, std::map<juce::String, juce::String>& chosen)
{
    auto* tracks = VantrelleHolder::getComputerTrackLibraryComponent();
    if (tracks == nullptr)
    {
        chosen.clear(); // no library view to import through
        return;
    }
    try
    {
        // The call has to wait for the import, because the caller looks up the ids of the new
        // tracks straight afterwards.
        tracks->importFilesAndWait(files, false);
    }
    catch (const ImportAlreadyInProgressException&)
    {
        chosen.clear();
    }
    catch (const QuitException&)
    {
        chosen.clear();
    }
}

// What a mix being opened misses: library tracks without their file, and clips whose track is not in
// the library (title, clip file path), each once.
struct MissingInMix
{
    std::vector<juce::int64> trackIds;
    std::vector<std::pair<juce::String, juce::String>> unknownFiles;

    bool empty() const { return trackIds.empty() && unknownFiles.empty(); }
};

MissingInMix findMissingInMix(const std::vector<AudioClip*>& clips, MissingMarksChange& marks)
{
    auto& library = computerLibrary();
    MissingInMix missing;
    std::set<juce::int64> seenTracks;
    std::set<juce::String> seenFiles;
    for (auto* clip : clips)
    {
        const auto id = clip->getLocalContext().getLibraryId();
        // A clip without a library id and a clip whose id is no longer in the library both take
        // the else branch and are known by their file path alone.
        if (const auto track = id != -1 ? readTrack(library, id) : nullptr)
        {
            // Several clips can play the same track; its file is checked and its mark updated
            // once.
            if (!seenTracks.insert(id).second)
                continue;
            const bool found = isAbsoluteLocation(track->location) && juce::File(track->location).existsAsFile();
            // The operator |= evaluates the call even if changed is already true. With || the
            // marks of the later tracks would not be updated.
            marks.changed |= updateTrackMissingFlag(library, id, found);
            if (!found)
                missing.trackIds.push_back(id);
        }
        else if (seenFiles.insert(clip->getFilePath()).second)
            missing.unknownFiles.emplace_back(clip->getTitle(), clip->getFilePath());
    }
    return missing;
}

// Points the clips of the located files at their new files and imported tracks.
void useImportedTracks(MixDocument& document, const std::vector<AudioClip*>& clips,
                       const std::map<juce::String, juce::String>& chosen, MissingMarksChange& marks)
{
    auto& library = computerLibrary();
    std::map<juce::String, juce::int64> importedIds;
    for (const auto& [oldPath, newPath] : chosen)
    {
        // The disc id is fetched before the repository lock is taken, the same order that
        // fileRelocator keeps.
        const auto discId = DiscIdDictionary::getInstance().getDiscId(newPath);
        const MusicRepository::ReadLock lock(library);
        importedIds[newPath] = library.findTrackId(lock, discId, newPath);
    }
    // All ids are looked up before the document is locked, so the lock covers just the changes to
    // the clips.
    const std::lock_guard guard(document.getLock());
    for (auto* clip : clips)
    {
        // The map is keyed by the old path, so every clip that used the missing file is changed,
        // although the user was asked about it once.
        const auto located = chosen.find(clip->getFilePath());
        if (located == chosen.end())
            continue;
        const auto id = importedIds[located->second];
        clip->setFilePath(located->second);
        clip->getLocalContext().setLibraryId(id);
        marks.changed |= updateTrackMissingFlag(library, id, true);
    }
}

// Copies the library's locations into the clips once the tracks have been relocated. This covers
// each clip with a library track, so neighbours that were moved along are brought up to date too.
void useTrackLocations(MixDocument& document, const std::vector<AudioClip*>& clips)
{
    auto& library = computerLibrary();
    // The document lock is held while readTrack takes the repository's read lock, so code that
    // needs both should take them in this order.
    const std::lock_guard guard(document.getLock());
    for (auto* clip : clips)
        if (const auto track = readTrack(library, clip->getLocalContext().getLibraryId()))
            clip->setFilePath(track->location);
}
} // namespace

std::optional<juce::String> chooseFileForTrack(const tl::TrackMd& track)
{
    const juce::String oldPath = absoluteOldPath(track.location);
    for (;;)
    {
        const juce::File chosen = chooseFile(libraryTrackChooserTitle(track));
        if (chosen == juce::File())
            return std::nullopt;
        if (!chosen.existsAsFile())
            continue;
        if (!sameExtension(oldPath, chosen))
        {
            warn("locate_not_same_file_type");
            continue;
        }
        // Sizes may differ by up to 2000 bytes either way: against a stored 5000000, a file of
        // 5002000 bytes is accepted and one of 5002001 is refused.
        const juce::int64 difference = juce::int64(juce::int32(chosen.getSize())) - juce::int64(track.file_size);
        if (std::abs(difference) > allowedSizeDifference)
        {
            warn("locate_not_same_file_size");
            continue;
        }
        return chosen.getFullPathName();
    }
}

// Checks each track's file and asks about the missing ones. The result is true only if every track
// was found or relocated and, with tryOpening, also opened as a clip.
bool locateMissingTracks(MusicRepository& repository, std::vector<juce::int64>& trackIds, bool tryOpening,
                         bool removeFailed)
{
    MissingMarksChange marks;
    bool allFound = true;
    std::vector<juce::int64> failed;
    // The loop runs over a copy, because answering No clears trackIds while it is running.
    for (const auto id : std::vector<juce::int64>(trackIds))
    {
        const auto track = readTrack(repository, id);
        // An unknown track and a relative location both give an empty path, which counts as
        // missing.
        const juce::String file = track != nullptr && isAbsoluteLocation(track->location) ? track->location : juce::String();
        bool ok = file.isNotEmpty() && juce::File(file).existsAsFile();
        marks.changed |= updateTrackMissingFlag(repository, id, ok);
        if (!ok)
        {
            MissingTrackDialog dialog(TRANS("locate_track_when_opened_title"), missingTrackMessage(file));
            const int result = dialog.runModalLoop();
            if (result == noResult)
            {
                // No empties the whole list, including tracks already found, whatever removeFailed
                // says. The caller is left with nothing to continue with.
                trackIds.clear();
                allFound = false;
                break;
            }
            // Skip counts as a failure just like a cancelled file chooser, but the loop goes on to
            // the next track.
            ok = result == yesResult && relocateTrack(id, dialog.getAutoLocateRelated());
            if (!ok)
            {
                allFound = false;
                failed.push_back(id);
            }
        }
        // A track that is found but does not open makes the result false, yet it stays in trackIds
        // because it is not added to failed.
        if (tryOpening && ok && !opensAsClip(id))
            allFound = false;
    }
    if (removeFailed)
        for (const auto id : failed)
            if (const auto at = std::find(trackIds.begin(), trackIds.end(), id); at != trackIds.end())
                trackIds.erase(at);
    return allFound;
}

bool relocateTrack(juce::int64 trackId, bool relocateRelated)
{
    std::map<juce::int64, juce::String> chosen;
    // The count test is needed because locateLibraryTracks passes over an id that is not in the
    // library and still returns true.
    if (!locateLibraryTracks({trackId}, chosen) || chosen.count(trackId) == 0)
        return false;
    fileRelocator relocator(trackId, relocateRelated, chosen[trackId]);
    ProgressJobSignals job;
    // The relocator is captured by reference, which holds because runModal returns before the
    // relocator goes out of scope.
    job.run.connect([&relocator](ProgressInterface* progress) { relocator.relocate(progress); });
    job.cancelled.connect([](ProgressInterface*) { logError("Relocating a track failed part-way"); });
    ProgressDialogHolderNative dialog(job, TRANS("relocating_progress_dialog"));
    // The user cannot cancel, so a relocation of several tracks is not stopped halfway by a click.
    dialog.setCancelAllowed(false);
    dialog.runModal();
    refreshComputerTrackView();
    return true;
}

bool locateLibraryTracks(const std::vector<juce::int64>& trackIds, std::map<juce::int64, juce::String>& chosen)
{
    for (const auto id : trackIds)
    {
        const auto track = readTrack(computerLibrary(), id);
        if (track == nullptr)
            continue;
        const auto file = chooseFileForTrack(*track);
        // One cancelled chooser ends the whole round. Files chosen before it stay in the map, so a
        // false result has to be checked before the map is used.
        if (!file)
            return false;
        chosen[id] = *file;
    }
    return true;
}

bool locateUnknownTrackFiles(const std::vector<std::pair<juce::String, juce::String>>& titlesAndPaths,
                             std::map<juce::String, juce::String>& chosen)
{
    juce::StringArray imports;
    for (const auto& [title, oldPath] : titlesAndPaths)
    {
        const auto file = chooseFileForClip(title, oldPath);
        if (!file)
            return false;
        imports.add(*file);
        chosen[oldPath] = *file;
    }
    // Imported in one go after the last choice, so cancelling any chooser leaves the library
    // without new tracks.
    importChosenFiles(imports, chosen);
    return true;
}

// Returns 1 when nothing is missing, 2 when the missing files were located, and 0 when the user
// declined or quiet forbids asking. The missing marks are brought up to date in each case, because
// the search comes before the question.
int locateMissingMixTracks(MixDocument& document, bool quiet)
{
    constexpr int nothingMissing = 1, located = 2, notLocated = 0;
    MissingMarksChange marks;
    const auto clips = collectAudioClips(document);
    auto missing = findMissingInMix(clips, marks);
    if (missing.empty())
        return nothingMissing;
    if (quiet
        || !showNativeOkCancelBox(MessageBoxIcon::none, TRANS("mix_open_locate_missing_track_title"),
                                  TRANS("mix_open_locate_missing_track_message"), TRANS("ok"), TRANS("cancel")))
        return notLocated;
    // Unknown files are dealt with first. Their clips keep the new paths even if the user gives up
    // on the library tracks afterwards.
    if (!missing.unknownFiles.empty())
    {
        std::map<juce::String, juce::String> chosen;
        if (!locateUnknownTrackFiles(missing.unknownFiles, chosen))
            return notLocated;
        useImportedTracks(document, clips, chosen, marks);
    }
    if (!missing.trackIds.empty())
    {
        // Failed ids need not be removed, as the list is not read again after this call.
        if (!locateMissingTracks(computerLibrary(), missing.trackIds, false, false))
            return notLocated;
        useTrackLocations(document, clips);
    }
    return located;
}
