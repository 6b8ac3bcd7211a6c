#pragma once

#include <juce_core/juce_core.h>

#include <chrono>
#include <functional>
#include <vector>

// The audio files of deleted tracks on their way to the user's trash (osal::moveToTrash), one try per
// run on the worker pool ("MoveTrackToTrashJob"). A file that no longer exists counts as moved. A file
// the trash refuses is tried five times with a pause of 500 ms after each failed try but the last,
// then left where it is without a message; the next file starts with a fresh count. Filled on the
// message thread before it is queued; from then on only the pool's thread touches it:
//     auto job = std::make_unique<TracksToBeDeletedJob>();
//     job->addFile(path);
//     if (job->hasFiles())
//         getWorkerThreadPool().addJob(job.release(), true);
class TracksToBeDeletedJob : public juce::ThreadPoolJob
{
public:
    // How the job waits between two tries of a file; tests pass one that only records the pause.
    using Pause = std::function<void(std::chrono::milliseconds)>;

    static constexpr int triesPerFile = 5;
    static constexpr std::chrono::milliseconds pauseBetweenTries{500};

    explicit TracksToBeDeletedJob(Pause pause = sleepFor);

    void addFile(const juce::String& path) { files.push_back(path); }
    bool hasFiles() const { return !files.empty(); }
    // Forgets every file: none of them is moved.
    void clearFiles() { files.clear(); }

    // One try on the next file; finished when every file has had its turn.
    JobStatus runJob() override;

private:
    static void sleepFor(std::chrono::milliseconds duration);

    std::vector<juce::String> files;
    size_t next = 0;
    int attempts = 0; // failed tries on files[next]
    Pause pause;
};
