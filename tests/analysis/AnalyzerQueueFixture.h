#pragma once

#include "analysis/queue/TrackAnalyzerQueue.h"
#include "tests/musicdb/support/RepositoryFixture.h"
#include "tests/support/CapturingLogger.h"
#include "tests/support/RecordingProgressPool.h"

#include <juce_events/juce_events.h>

#include <functional>
#include <initializer_list>

// Audio files for the analyser's tests, made in the test's HOME.
namespace queuefixtures
{
std::string audioPath(const std::string& name);
// Stereo 16-bit 44.1 kHz WAVs made by sox.
std::string makeSilentWav(const std::string& name, double seconds);
std::string makeNoiseWav(const std::string& name, double seconds);
// A text file with an audio file's name: no codec plays it.
std::string makeTextFile(const std::string& name);
// A named pipe: the analyser that opens it waits until the test opens it for writing.
std::string makeFifo(const std::string& name);
// Opens the pipe for writing and closes it at once: its reader sees an empty file.
void releaseFifo(const std::string& path);
// Polls until this process has read the file past that many bytes (the open file's offset in
// /proc): an analyser is decoding it. False after timeoutMs.
bool waitUntilReadPast(const std::string& path, std::int64_t bytes, int timeoutMs);
// Polls until done holds; false after timeoutMs.
bool waitUntil(const std::function<bool()>& done, int timeoutMs);
} // namespace queuefixtures

// A library repository made current, the log captured at trace level and a recording progress
// panel registered, with the test's thread as the message thread. One test per process (as ctest
// runs them): the holder of the panel is not made again once JUCE's shut-down deleted it.
class AnalyzerQueueFixture : public RepositoryFixture
{
protected:
    AnalyzerQueueFixture();
    ~AnalyzerQueueFixture() override;

    juce::int64 addTrackAt(const std::string& location, const juce::String& discId = {});
    // The queue with the worker count limited to threads; raise stands in for the system's.
    void startQueue(int threads, osal::ThreadPriorityRaise raise = osal::raiseThreadToNormalPriority);
    // Runs the message loop until the progress tab was removed and none is open.
    bool runUntilNoTrackRemains(int timeoutMs = 300000);
    // Lets the queued messages run.
    void runQueuedMessages();
    // Waits until the analyser thread of that index marked the file in the settings.
    bool waitForMarker(const std::string& path, int threadIndex = 0, int timeoutMs = 20000);

    int countLogLines(const juce::String& text) const;
    // The paths of the tracks of paths in the order the log names them after one of the prefixes.
    std::vector<std::string> analysisOrder(const std::vector<std::string>& paths,
                                           std::initializer_list<const char*> prefixes) const;
    // Every column of the track's row but those the analyser stamps (flags, version columns, editor).
    std::string unstampedRow(juce::int64 id) const;
    std::string row(juce::int64 id) const;

    juce::ScopedJuceInitialiser_GUI juce;
    SharedCapturingLogger logger;
    RecordingProgressPool panel{true};
    std::unique_ptr<TrackAnalyzerQueue> queue;
};
