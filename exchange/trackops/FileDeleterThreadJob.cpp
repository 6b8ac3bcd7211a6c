/*
 * Deletes files step by step on a pool thread. Each runJob call takes one entry, asks the derived
 * class's filesOf which of its paths to delete, and passes them to deleteFile, which can also
 * clear the folders left empty.
 */
#include "exchange/trackops/FileDeleterThreadJob.h"

#include <thread>

namespace
{
constexpr int emptyFolderLevels = 3;
}

FileDeleterThreadJob::FileDeleterThreadJob(std::vector<FileDeleterEntry> jobEntries, bool removeEmpty)
    : juce::ThreadPoolJob("FileDeleterThreadJob"), entries(std::move(jobEntries)), removeEmptyFolders(removeEmpty)
{
}

juce::ThreadPoolJob::JobStatus FileDeleterThreadJob::runJob()
{
    if (entries.empty() || shouldExit())
        return jobHasFinished;
    const FileDeleterEntry entry = std::move(entries.back());
    // Removed before its files are deleted, so an entry whose deletion fails is not tried again.
    entries.pop_back();
    for (const auto& path : filesOf(entry))
        deleteFile(path);
    std::this_thread::yield();
    return jobNeedsRunningAgain;
}

void FileDeleterThreadJob::deleteFile(const juce::String& path)
{
    // This also filters out empty paths, such as a field the entry leaves unset.
    if (!juce::File::isAbsolutePath(path))
        return;
    const juce::File file(path);
    if (!file.deleteFile())
        return;
    if (removeEmptyFolders)
        removeEmptyParentFolders(file, emptyFolderLevels);
}

std::vector<juce::String> ComputerFileDeleterThreadJob::filesOf(const FileDeleterEntry& entry) const
{
    return {entry.third, entry.second};
}

std::vector<juce::String> DeviceFileDeleterThreadJob::filesOf(const FileDeleterEntry& entry) const
{
    return {entry.first, entry.second};
}

void removeEmptyParentFolders(const juce::File& file, int levels)
{
    auto folder = file.getParentDirectory();
    // With three levels, "/a/b/c/d/x.mp3" can take d, c and b with it, but not a.
    for (int level = 0; level < levels; ++level)
    {
        // Removing a folder that still holds anything fails, hidden entries included.
        if (!folder.isDirectory() || !folder.deleteFile())
            return;
        folder = folder.getParentDirectory();
    }
}
