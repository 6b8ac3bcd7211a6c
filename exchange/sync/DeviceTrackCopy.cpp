/*
 * Brings one computer track onto the device, either as a new file with sidecar and database row or
 * as an update of the row already there. The global id decides between the two paths: it is looked
 * up in the device library and stored with each new row, so a later call finds the track again.
 * Analysis travels in a sidecar file next to the audio, and the row's analysis columns are meant
 * to describe that sidecar. File steps come before database steps, so a failed copy leaves no row
 * behind.
 */
#include "exchange/sync/DeviceTrackCopy.h"

#include "exchange/helpers/StructuredContent.h"
#include "exchange/helpers/TrackFiles.h"
#include "exchange/helpers/TrackRows.h"
#include "exchange/helpers/TrackState.h"
#include "exchange/trackops/DeviceTrackFolder.h"
#include "exchange/trackops/FileDeleterThreadJob.h"
#include "foundation/files/CacheFiles.h"
#include "foundation/files/FolderCreation.h"
#include "foundation/files/UniqueChildFile.h"
#include "foundation/logging/Logger.h"
#include "musicdb/discid/DiscIdDictionary.h"
#include "musicdb/records/TrackColumns.h"
#include "musicdb/repository/MusicRepository.h"

#include <filesystem>

namespace
{
constexpr int emptiedFolderLevels = 3;

// The metadata a refresh carries from the computer onto a device track.
constexpr std::uint64_t refreshedColumns =
    trackColumnBit(TrackColumn::artist) | trackColumnBit(TrackColumn::title) | trackColumnBit(TrackColumn::composer)
    | trackColumnBit(TrackColumn::album) | trackColumnBit(TrackColumn::track_number) | trackColumnBit(TrackColumn::year)
    | trackColumnBit(TrackColumn::genre) | trackColumnBit(TrackColumn::play_time_secs)
    | trackColumnBit(TrackColumn::rating) | trackColumnBit(TrackColumn::comments)
    | trackColumnBit(TrackColumn::date_added) | trackColumnBit(TrackColumn::cue_point)
    | trackColumnBit(TrackColumn::bpm) | trackColumnBit(TrackColumn::label) | trackColumnBit(TrackColumn::producer)
    | trackColumnBit(TrackColumn::remixer) | trackColumnBit(TrackColumn::key)
    | trackColumnBit(TrackColumn::number_of_tracks) | trackColumnBit(TrackColumn::disc_number)
    | trackColumnBit(TrackColumn::number_of_discs);
// Kept apart from the other columns because they may change only together with the sidecar.
constexpr std::uint64_t analysisColumns =
    trackColumnBit(TrackColumn::analyzed_by_ed) | trackColumnBit(TrackColumn::analysis_ver);

bool copyAudioFile(const juce::File& source, const juce::File& target)
{
    std::error_code error;
    // Without an overwrite option copy_file refuses an existing target. The error argument makes
    // file system failures come back as false instead of as an exception.
    return std::filesystem::copy_file(source.getFullPathName().toStdString(), target.getFullPathName().toStdString(), error);
}

// Takes back a copy that did not make it into the device library, with its sidecar and the folders it
// leaves empty.
void discardDeviceFile(const juce::File& file)
{
    file.deleteFile();
    juce::File(getStructuredContentSidecar(file.getFullPathName())).deleteFile();
    // Runs last, since a folder counts as empty only once the audio file and the sidecar are gone.
    removeEmptyParentFolders(file, emptiedFolderLevels);
}

// Starts from the full computer record and replaces what holds only there: the location, the
// discid, the structured content, which goes into the sidecar instead, and the play history, which
// starts at zero plays. The analysis columns are carried over unchanged.
tl::TrackMd makeDeviceRecord(const tl::TrackMd& source, const juce::String& globalId, const juce::File& deviceFile)
{
    tl::TrackMd record = source;
    record.global_id = globalId;
    record.location = makeDeviceLocation(deviceFile);
    record.discid = {};
    record.structured_ct = {};
    record.last_played = -1;
    record.times_played = 0;
    return record;
}

// An exception from the insert leaves before the commit, and the caller then removes the copied
// files.
juce::int64 insertTrack(MusicRepository& repository, const tl::TrackMd& record)
{
    const MusicRepository::WriteLock lock(repository);
    ScopedTransaction transaction(repository);
    const auto id = repository.insertTrack(transaction, record);
    transaction.commit();
    return id;
}

// Returns the new device track id, 0 when the source file does not exist, and -1 when the copy or
// the database insert fails.
juce::int64 copyNewTrack(MusicRepository& computer, MusicRepository& device, juce::int64 trackId,
                         const tl::TrackMd& record, const juce::String& globalId)
{
    const juce::File source(record.location);
    if (!source.existsAsFile())
        return 0;
    const auto target = makeDeviceTrackFile(getPathOnDevice(), source, record.file_size);
    if (!copyAudioFile(source, target))
    {
        logWarning("Could not copy a track to the device: " + record.location);
        discardDeviceFile(target);
        return -1;
    }
    try
    {
        const auto deviceRecord = makeDeviceRecord(record, globalId, target);
        // The sidecar comes before the insert, so the row is added last. An exception from either
        // step ends in the catch below, which removes the audio file and the sidecar together.
        replaceFileTextSafely(getStructuredContentSidecar(target.getFullPathName()),
                              getStructuredContentFile(computer, trackId));
        return insertTrack(device, deviceRecord);
    }
    catch (const std::exception& error)
    {
        logWarning(juce::String("Could not add a copied track to the device library: ") + error.what());
        discardDeviceFile(target);
        return -1;
    }
}

// The sidecar of the device track's own file gets the computer's analysis; true when it was written.
// The location comes from the device database, which another program writes: only a file inside the
// device track folder is touched.
bool rewriteSidecar(MusicRepository& computer, juce::int64 trackId, const tl::TrackMd& deviceTrack)
{
    const auto file = fileInsideDeviceTrackFolder(getDeviceTrackFile(deviceTrack.location));
    // For a location outside the folder the file is empty, and the short circuit then keeps the
    // sidecar path from being built at all.
    return file && replaceFileTextSafely(getStructuredContentSidecar(*file), getStructuredContentFile(computer, trackId));
}

juce::int64 refreshTrack(MusicRepository& computer, MusicRepository& device, juce::int64 trackId,
                         const tl::TrackMd& record, juce::int64 deviceTrackId)
{
    const auto deviceTrack = readTrackRow(device, deviceTrackId, false);
    // The row can no longer be read, so there is nothing to update.
    if (deviceTrack == nullptr)
        return -1;
    auto columns = refreshedColumns;
    // Current means the device's version is at least the computer's and both name the same
    // analyzed_by_ed. Device version 3 against 5 is out of date; 5 against 5 is too when
    // analyzed_by_ed differs.
    const bool analysisCurrent = deviceTrack->analysis_ver >= record.analysis_ver
                                 && deviceTrack->analyzed_by_ed == record.analyzed_by_ed;
    // The analysis columns join the update only once the sidecar is written. If writing fails, the
    // row keeps its old values, the comparison above fails again next time and the sidecar is
    // retried.
    if (!analysisCurrent && rewriteSidecar(computer, trackId, *deviceTrack))
        columns |= analysisColumns;
    {
        // The braces release the lock before the flush.
        const MusicRepository::WriteLock lock(device);
        device.updateTrack(lock, deviceTrackId, record, columns, true);
    }
    device.flush();
    return deviceTrackId;
}
} // namespace

juce::int64 copyTrackToDevice(MusicRepository& computer, MusicRepository& device, juce::int64 trackId,
                              const tl::TrackMd& record)
{
    // Checked before the global id is requested, so a refused track does not get that far.
    if (!isTrackAnalysed(computer, trackId) || !DiscIdDictionary::getInstance().isConnected(record.discid))
        return -1;
    const auto globalId = getOrCreateGlobalTrackId(computer, trackId);
    const auto existing = findTrackIdByGlobalId(device, globalId);
    if (existing == -1)
        return copyNewTrack(computer, device, trackId, record, globalId);
    return refreshTrack(computer, device, trackId, record, existing);
}

juce::File makeDeviceTrackFile(const juce::String& trackFolder, const juce::File& source, int size)
{
    const auto path = juce::File(trackFolder).getChildFile(getCacheFileRelativePath(source.getFileNameWithoutExtension(), size));
    const auto folder = path.getParentDirectory();
    // The folders are made here, before a free name is chosen in them, so this call changes the
    // disk even if no file follows. After a failed copy discardDeviceFile clears the empty ones
    // away.
    createFolderTree(folder);
    return getUniqueChildFile(folder, path.getFileName(), source.getFileExtension(), true, false);
}

juce::String makeDeviceLocation(const juce::File& deviceFile)
{
    const auto relative = deviceFile.getRelativePathFrom(juce::File(getPathOnDevice()));
    // Device locations use "/" on every system: a file b.mp3 in folder a below the device path
    // gives the prefix followed by "a/b.mp3". The prefix is looked up as a translation, so it
    // depends on the loaded texts.
    return juce::translate("before_url_device") + relative.replaceCharacter('\\', '/');
}
