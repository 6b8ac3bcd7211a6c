/*
 * Moves a list of files to the trash in small steps, asking the pool to run it again after each
 * one; the index and the failure count carry the progress between runs.
 */
#include "libraryviews/tracks/TracksToBeDeletedJob.h"

#include "foundation/osal/Trash.h"

#include <thread>

TracksToBeDeletedJob::TracksToBeDeletedJob(Pause pause) : juce::ThreadPoolJob("MoveTrackToTrashJob"), pause(std::move(pause))
{
}

juce::ThreadPoolJob::JobStatus TracksToBeDeletedJob::runJob()
{
    // Checked first, so a job without files finishes at once.
    if (next == files.size())
        return jobHasFinished;
    const juce::File file(files[next]);
    if (!file.exists() || osal::moveToTrash(file))
    {
        ++next;
        attempts = 0;
        return jobNeedsRunningAgain;
    }
    if (++attempts < triesPerFile)
    {
        pause(pauseBetweenTries);
        return jobNeedsRunningAgain;
    }
    ++next;
    attempts = 0;
    return jobNeedsRunningAgain;
}

void TracksToBeDeletedJob::sleepFor(std::chrono::milliseconds duration)
{
    std::this_thread::sleep_for(duration);
}
