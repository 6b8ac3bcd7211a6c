/*
 * Imports listed files and folders into the library in batches, each written in one transaction. A
 * file passes the format, name, kind and duplicate checks, then has its tags read into a record
 * that waits in a batch until the batch is full or its source ends. A set of waiting locations
 * covers the time before a batch reaches the library. Cancelling leaves through every level at
 * once, a failed batch ends the folder it came from, and another failure costs only the file
 * concerned.
 */
#include "musicdb/import/TrackImport.h"

#include "foundation/logging/Logger.h"
#include "foundation/osal/FolderFiles.h"
#include "musicdb/import/FileTags.h"
#include "musicdb/import/FormatNames.h"
#include "musicdb/repository/MusicRepository.h"

#include <set>
#include <stdexcept>
#include <utility>
#include <vector>

namespace
{
// With 2500 new files in one folder, two batches of 1000 are written during the scan and the last
// 500 at its end.
constexpr size_t batchCapacity = 1000;

struct ImportEntry
{
    int index; // position in the caller's list, -1 for a file found in a folder
    tl::TrackMd record;
};

using Batch = std::vector<ImportEntry>;

// A batch insert that failed and was rolled back; it ends the folder being imported.
struct BatchInsertFailed : std::runtime_error
{
    using std::runtime_error::runtime_error;
};

// The name without its extension starts with "." ("._song.mp3" as well as ".hidden.mp3").
bool isHiddenName(const juce::String& fileName)
{
    const juce::String base = fileName.containsChar('.') ? fileName.upToLastOccurrenceOf(".", false, false) : fileName;
    return base.startsWithChar('.');
}

// A listed path as the import reads it: relative paths are taken from the working folder.
juce::File listedFile(const juce::String& path)
{
    return juce::File::getCurrentWorkingDirectory().getChildFile(path);
}

// One importTrackFiles call: its counters, its shared batch and what its batches hold.
class TrackImportRun
{
public:
    TrackImportRun(MusicRepository& repository, tl::IImport& importer, tl::DiscIdInterface& discIds)
        : repository(repository), importer(importer), discIds(discIds)
    {
    }

    TrackImportResult importPaths(const juce::StringArray& paths, bool recurse)
    {
        // Shared by the singly listed files across the loop. Folders use batches of their own, so
        // a folder that fails does not take these entries with it.
        Batch shared;
        for (int index = 0; index < paths.size(); ++index)
        {
            const juce::File file = listedFile(paths[index]);
            try
            {
                // Without recurse a folder goes to importFile as well, where the format or
                // file-kind check drops it.
                if (recurse && file.isDirectory())
                    importFolder(file);
                else
                    importFile(file, index, shared);
            }
            catch (const tl::ImportCancelException&)
            {
                // Has to come before the catch-all, which would log the cancel and carry on with
                // the next path.
                throw;
            }
            catch (...)
            {
                // A full shared batch that failed to insert also ends up here; it has been
                // emptied, so the next path starts a new one.
                logError("Track import: " + file.getFullPathName() + " was not imported");
            }
        }
        // Writes what never reached batchCapacity; an empty batch just commits an empty
        // transaction.
        insertBatch(shared);
        result.added = filesAdded;
        return result;
    }

private:
    void importFolder(const juce::File& folder)
    {
        Batch batch;
        const osal::FolderFiles found = osal::listFilesBelow(folder);
        for (const juce::String& name : found.unconvertibleNames)
            logWarning("Track import: " + name + " is not a UTF-8 name and was passed over");
        result.unconvertibleNames += found.unconvertibleNames.size();
        try
        {
            for (const juce::File& file : found.files)
                importFolderFile(file, batch);
        }
        catch (const BatchInsertFailed&)
        {
            // insertBatch has logged the failure. Batches of this folder committed earlier stay,
            // and the import moves on to the next path.
            return;
        }
        insertBatch(batch);
    }

    void importFolderFile(const juce::File& file, Batch& batch)
    {
        try
        {
            importFile(file, -1, batch);
        }
        catch (const tl::ImportCancelException&)
        {
            throw;
        }
        catch (const BatchInsertFailed&)
        {
            // Handed up so that importFolder stops; the catch-all would continue with the folder's
            // next file.
            throw;
        }
        catch (...)
        {
            logError("Track import: " + file.getFullPathName() + " was not imported");
        }
    }

    void importFile(const juce::File& file, int index, Batch& batch)
    {
        const juce::String path = file.getFullPathName();
        const juce::String fileName = file.getFileName();
        // Counted before the checks, so fileNumber includes files that are passed over, while
        // filesAdded grows only for those put in a batch.
        ++fileNumber;
        importer.fileBegun(fileName, filesAdded, fileNumber);
        const juce::String format = getFormatNameForFile(path);
        if (format.isEmpty() || isHiddenName(fileName))
            return;
        // Comes before the tags are read, because opening something like a named pipe can block.
        if (osal::fileKindOf(file) != osal::FileKind::regular)
        {
            logWarning("Track import: " + path + " is not a regular file and was skipped");
            ++result.skipped;
            return;
        }

        ImportEntry entry{index, {}};
        tl::TrackMd& record = entry.record;
        discIds.getDiscIdAndLocation(record.discid, path, record.location);
        if (record.discid.isEmpty())
            record.location = path;
        // Needs discid and location, so it follows the lookup above, and it spares known files the
        // opening and tag reading below.
        if (isKnown(path, record))
            return;

        tl::TagInserter inserter(record, importer.getTagNameMap());
        readFileTags(file, inserter);
        // Runs after the tags are read: the title falls back to the file name only if no tag gave
        // one, and the other columns set here replace earlier values.
        fillImportColumns(record, file, format);
        importer.fileScanned(fileName, filesAdded, fileNumber);

        // Taken before the move below, because record refers into entry and may be empty
        // afterwards.
        waiting.emplace(record.location, record.discid);
        batch.push_back(std::move(entry));
        ++filesAdded;
        // Equality is enough, as a batch grows by one entry at a time and is emptied here.
        if (batch.size() == batchCapacity)
            insertBatch(batch);
    }

    // In the library already, by the full path or by the volume and location; or waiting in a
    // batch of this call, which the library does not show yet.
    bool isKnown(const juce::String& path, const tl::TrackMd& record)
    {
        // Catches a file listed twice in one call, and does so before any lock is taken.
        if (waiting.count({record.location, record.discid}) != 0)
            return true;
        MusicRepository::ReadLock lock(repository);
        // Left uncommitted, since it serves two queries and writes nothing.
        ScopedTransaction transaction(repository);
        return repository.hasTrackAtLocation(lock, transaction, path) ||
               (record.discid.isNotEmpty() && repository.hasTrackOnDisc(lock, transaction, record.location, record.discid));
    }

    static void fillImportColumns(tl::TrackMd& record, const juce::File& file, const juce::String& format)
    {
        // "My Song.mp3" without a title tag becomes "My Song".
        if (record.title.isEmpty())
            record.title = file.getFileNameWithoutExtension().trim();
        record.format = format;
        record.file_size = static_cast<int>(file.getSize());
        record.date_added = juce::Time::currentTimeMillis();
        record.last_played = -1;
        record.cue_point = -1;
        record.loop_in = -1;
        record.loop_out = -1;
        record.global_id = juce::Uuid().toString();
    }

    // One transaction under the write lock; any failure rolls the whole batch back. Either way the
    // batch is empty afterwards.
    void insertBatch(Batch& batch)
    {
        Batch entries;
        // Empties the caller's batch before anything can throw, so failed entries are not inserted
        // again with the next ones.
        entries.swap(batch);
        try
        {
            MusicRepository::WriteLock lock(repository);
            // Declared after the lock, so an uncommitted transaction ends while the write lock is
            // still held.
            ScopedTransaction transaction(repository);
            for (ImportEntry& entry : entries)
            {
                importer.beforeInsert(entry.record, entry.index);
                const juce::int64 trackId = repository.insertTrack(transaction, entry.record);
                importer.afterInsert(repository, transaction, entry.index, trackId);
            }
            transaction.commit();
        }
        catch (const tl::ImportCancelException&)
        {
            // Skips forget, because a cancel ends the whole run and the waiting set goes with it.
            throw;
        }
        catch (...)
        {
            // The rolled-back entries are not in the library, so the same file met again later in
            // this call may be tried once more.
            forget(entries);
            const juce::String message = "Track import: inserting a batch failed; " +
                                         juce::String(int(entries.size())) + " entries were rolled back";
            logError(message);
            throw BatchInsertFailed(message.toStdString());
        }
        // After the commit the library's own queries answer for these entries.
        forget(entries);
    }

    void forget(const Batch& entries)
    {
        for (const ImportEntry& entry : entries)
            waiting.erase({entry.record.location, entry.record.discid});
    }

    MusicRepository& repository;
    tl::IImport& importer;
    tl::DiscIdInterface& discIds;
    int filesAdded = 0;
    int fileNumber = 0;
    TrackImportResult result;
    std::set<std::pair<juce::String, juce::String>> waiting; // (location, discid) of batched entries
};
} // namespace

TrackImportResult importTrackFiles(MusicRepository& repository, tl::IImport& importer, tl::DiscIdInterface& discIds,
                                   const juce::StringArray& paths, bool recurse)
{
    return TrackImportRun(repository, importer, discIds).importPaths(paths, recurse);
}

int countTrackImportFiles(const juce::StringArray& paths, bool recurse)
{
    int count = 0;
    for (const juce::String& path : paths)
    {
        const juce::File file = listedFile(path);
        // Hidden and unsupported files count too, as they do in fileNumber. A file and a folder
        // holding 12 files give 13 with recurse and 2 without.
        count += recurse && file.isDirectory() ? int(osal::listFilesBelow(file).files.size()) : 1;
    }
    return count;
}
