#pragma once

#include "analysis/queue/AnalysisTimes.h"
#include "analysis/tracks/ITrackAnalysis.h"
#include "audioengine/plugin_host/AudioPluginManager.h"
#include "foundation/osal/LowestThreadPriority.h"

#include <juce_core/juce_core.h>

#include <atomic>
#include <mutex>

class TrackAnalyzerQueue;

// One analyser thread ("TrackAnalyzer") of the queue: takes the queue's tracks one after the
// other, decodes each once from start to end through the codec host, feeds the decoded chunks to
// the track analyses and writes their results to the library, the analysis-result file and the
// peak file. Before it opens a track's file it marks the track in the settings under its own key;
// the mark goes when the track is done, so a mark left behind names the track the program died on.
class TrackAnalyzer : public juce::Thread
{
public:
    // Starts the thread at once. crashedTrackPath: the track the last run died on, or empty; it is
    // marked not analysable when reached.
    TrackAnalyzer(TrackAnalyzerQueue& queue, int index, const juce::String& crashedTrackPath);
    // Waits at most 10000 ms for the thread.
    ~TrackAnalyzer() override;

    // Analyses one track; failures are logged and recorded in the track's flags, never thrown.
    void analyseTrack(juce::int64 trackId);
    // Asks the thread to exit and, where the system allows it, gives it the normal scheduling share
    // back, so that a thread starved at the weakest share sees the request at once.
    void askToExit(osal::ThreadPriorityRaise raise);

private:
    void run() override;
    void lowerShareUnlessExiting();
    void forgetLoweredThread();

    void markTrackStarted(const juce::String& path);
    // Steps that run inside the exception guard; false gives up without writing anything.
    bool analyseFile(juce::int64 trackId, tl::TrackMd& record, std::uint64_t& columnMask);
    bool decodeAndAnalyse(juce::int64 trackId, tl::TrackMd& record, std::uint64_t& columnMask);
    quellor::TrackReader openReader(const juce::String& path, tl::TrackMd& record,
                                    std::uint64_t& columnMask);
    static void dropRefusingAnalyses(trackanalysis::TrackAnalysisSet& analyses, const quellor::TrackReader& track,
                                     const tl::TrackMd& record);
    // False when the thread was asked to exit.
    bool decode(trackanalysis::TrackAnalysisSet& analyses, juce::AudioFormatReader& reader, AnalysisTimes& times);
    static void feedChunk(trackanalysis::TrackAnalysisSet& analyses, const juce::AudioBuffer<float>& chunk);
    static void postProcess(trackanalysis::TrackAnalysisSet& analyses, const quellor::TrackReader& track,
                            TrackAnalysedData& result, tl::TrackMd& record, std::uint64_t& columnMask);
    static void writeBack(juce::int64 trackId, tl::TrackMd& record, std::uint64_t columnMask);

    TrackAnalyzerQueue& queue;
    const int index;
    const juce::String crashedTrackPath;
    // The kernel id of the thread while it runs at the weakest share, else 0; guarded so that a
    // raise never reaches an id that the ended thread left to another.
    std::mutex shareLock;
    std::uint32_t loweredThreadId = 0;
    // Set as the last act of run and read before the object goes: JUCE waits for a thread by
    // polling a flag, a hand-over that the thread sanitizer cannot see.
    std::atomic<bool> runEnded{false};
};
