#pragma once

#include <juce_core/juce_core.h>

#include <vector>

// The files of one deleted track; which of them a job deletes depends on the job's kind.
struct FileDeleterEntry
{
    juce::String first, second, third;
};

// Deletes the files of deleted tracks on a pool thread, one entry per runJob call (the last entry
// first), so that the pool can interleave jobs and a job asked to exit stops between entries. With
// removeEmptyFolders, every deleted file takes up to three parent folders that became empty with it.
// A file that cannot be deleted is passed over.
class FileDeleterThreadJob : public juce::ThreadPoolJob
{
public:
    FileDeleterThreadJob(std::vector<FileDeleterEntry> entries, bool removeEmptyFolders);

    JobStatus runJob() override;

protected:
    // The entry's files this kind of job deletes, in order.
    virtual std::vector<juce::String> filesOf(const FileDeleterEntry& entry) const = 0;
    virtual void deleteFile(const juce::String& path);

private:
    std::vector<FileDeleterEntry> entries;
    const bool removeEmptyFolders;
};

// A computer track: the analysis cache files (third, then second); the user's audio file stays.
class ComputerFileDeleterThreadJob : public FileDeleterThreadJob
{
public:
    using FileDeleterThreadJob::FileDeleterThreadJob;

protected:
    std::vector<juce::String> filesOf(const FileDeleterEntry& entry) const override;
};

// A device track: the audio copy, then its ".str" sidecar (first, then second).
class DeviceFileDeleterThreadJob : public FileDeleterThreadJob
{
public:
    using FileDeleterThreadJob::FileDeleterThreadJob;

protected:
    std::vector<juce::String> filesOf(const FileDeleterEntry& entry) const override;
};

// Starting with the file's parent and going up at most levels folders, deletes each folder that is
// empty; stops at the first that is not a folder, holds anything or cannot be deleted.
void removeEmptyParentFolders(const juce::File& file, int levels);
