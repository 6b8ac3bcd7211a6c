/*
 * Adds the file-system roots found at construction to the manager's dictionary, one per run, with
 * nextIndex keeping the place between runs.
 */
#include "analysis/discid/DiscIdInitializerJob.h"

#include "analysis/discid/DiscIdManager.h"
#include "foundation/logging/Logger.h"
#include "foundation/osal/FileSystemRoots.h"
#include "musicdb/discid/DiscIdDictionary.h"
#include "musicdb/repository/MusicRepository.h"

#include <exception>

DiscIdInitializerJob::DiscIdInitializerJob(DiscIdManager& discIdManager)
    : juce::ThreadPoolJob("DiscIdInitializer"), manager(discIdManager),
      roots(osal::findFileSystemRoots(discIdManager.getDictionary().getMountTable()))
{
    // With no current repository the rebase is skipped, and the runs still register the roots.
    if (auto* repository = MusicRepository::getCurrent())
    {
        MusicRepository::WriteLock lock(*repository);
        repository->rebaseDiscTracks(lock, "", "");
    }
}

juce::ThreadPoolJob::JobStatus DiscIdInitializerJob::runJob()
{
    if (shouldExit() || nextIndex >= roots.size())
        return jobHasFinished;
    // The index moves on before the attempt, so a root whose registration throws is not tried
    // again. With 3 roots the fourth run finds nextIndex at 3 and finishes.
    const auto& root = roots[nextIndex++];
    auto& dictionary = manager.getDictionary();
    try
    {
        // This runs on a pool thread, so listeners are told through the async update and not from
        // here.
        if (osal::isMountedRoot(root, dictionary.getMountTable()) && dictionary.addVolumes({root}))
            manager.triggerAsyncUpdate();
    }
    catch (const std::exception& error)
    {
        // A pool thread has no caller to pass the failure to; the other roots still get their turn.
        logError("Registering the volume " + root + " failed: " + error.what());
    }
    return jobNeedsRunningAgain;
}
