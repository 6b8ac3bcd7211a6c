/*
 * Runs an analyser thread that sleeps until the queue notifies it and then takes tracks until the
 * queue has none for it. A track passes from a copy of its library row through opening, chunked
 * decoding and the post-processing of its analyses to the write-back. The record and its
 * columnMask travel through these steps together, and a field changed in the record needs its bit
 * in the mask to be written. An exception while the volume is connected ends as a flag in the
 * record; a stop during decoding, or an exception with the volume gone, drops the track without a
 * write-back.
 */
#include "analysis/queue/TrackAnalyzer.h"

#include "analysis/queue/CrashMarkers.h"
#include "analysis/queue/TrackAnalyzerQueue.h"
#include "analysis/queue/TrackCopy.h"
#include "analysis/tracks/TrackAnalysisItems.h"
#include "foundation/files/CacheFiles.h"
#include "foundation/files/DataFolders.h"
#include "foundation/files/FileExistence.h"
#include "foundation/files/FolderCreation.h"
#include "foundation/logging/Logger.h"
#include "foundation/osal/DenormalFlush.h"
#include "foundation/osal/ThreadId.h"
#include "foundation/settings/UserSettings.h"
#include "foundation/startup/ApplicationVersion.h"
#include "musicdb/discid/DiscIdDictionary.h"
#include "musicdb/records/TrackColumns.h"
#include "musicdb/records/TrackFlags.h"
#include "musicdb/repository/MusicRepository.h"

#include <stdexcept>

namespace
{
// Small reads: the stop request is checked before each, so a thread that the scheduler starves
// needs only a moment of its time to stop.
constexpr int readSize = 8192;
// A full read of 8192 samples is fed as 8 chunks, and the stop request is checked before each of
// them too.
constexpr int chunkSize = 1024;
constexpr std::uint64_t flagsBit = trackColumnBit(TrackColumn::track_flags);

double now()
{
    return juce::Time::getMillisecondCounterHiRes();
}

// Adds the flag to those already set and marks the column as changed; without the mask bit the
// flag would stay in the copy.
void setFlag(tl::TrackMd& record, std::uint64_t& columnMask, int flag)
{
    record.track_flags |= flag;
    columnMask |= flagsBit;
}

// Record and mask are the caller's, so the flag outlives the throw. It is written back if the
// handler in analyseFile finds the volume connected, and dropped with the record otherwise.
[[noreturn]] void failOpening(const juce::String& message, tl::TrackMd& record, std::uint64_t& columnMask)
{
    logError(message);
    setFlag(record, columnMask, trackflags::notAnalysable);
    throw std::runtime_error("track not analysable");
}

// Runs one call of an analysis; false when it refused or threw.
template <typename Call>
bool answersTrue(Call&& call)
{
    try
    {
        return call();
    }
    catch (...)
    {
        // A throw counts as a refusal, so one failing analysis does not end the others on the same
        // track.
        return false;
    }
}

juce::File analysisResultFile(const juce::String& path)
{
    return juce::File(getCacheFilePath(structuredContentFolder, path, 0));
}

TrackAnalysedData loadAnalysisResult(const juce::String& path)
{
    TrackAnalysedData result;
    const auto file = analysisResultFile(path);
    if (file.existsAsFile())
        result.loadFromXml(file.loadFileAsString());
    return result;
}

void saveAnalysisResult(const juce::String& path, TrackAnalysedData& result)
{
    const auto file = analysisResultFile(path);
    createFolderTree(file.getParentDirectory());
    juce::String text;
    result.saveToXml(text);
    file.replaceWithText(text, false, false);
}
} // namespace

TrackAnalyzer::TrackAnalyzer(TrackAnalyzerQueue& owner, int threadIndex, const juce::String& crashedPath)
    : juce::Thread("TrackAnalyzer"), queue(owner), index(threadIndex), crashedTrackPath(crashedPath)
{
    if (crashedTrackPath.isNotEmpty())
        logWarning("Last analyzed track(Corrupt) when application last run:" + crashedTrackPath);
    // Lowered to the weakest share from the thread itself (see run).
    startThread(juce::Thread::Priority::low);
}

TrackAnalyzer::~TrackAnalyzer()
{
    stopThread(10000);
    // The value does not matter: the acquire load pairs with the release store at the end of run,
    // so the thread's writes are visible here before the members go.
    runEnded.load(std::memory_order_acquire);
}

void TrackAnalyzer::run()
{
    enableDenormalFlush();
    lowerShareUnlessExiting();
    while (!threadShouldExit())
    {
        // False means that 1000 ms passed without a notify; the loop then just checks the exit
        // request again. A notify sent before the wait began is kept by the event and not lost.
        if (!wait(1000))
            continue;
        juce::int64 trackId = 0;
        // The exit request is checked first because getNextTrack already takes the track off its
        // waiting list.
        while (!threadShouldExit() && queue.getNextTrack(index, trackId))
        {
            analyseTrack(trackId);
            // A stopping thread leaves its mark to the queue, which clears it at the normal share:
            // saving the settings is slow work for a thread that the scheduler starves.
            if (!threadShouldExit())
                settings::getUserSettings().removeValue(crashmarkers::markerKey(index));
            // Needed for skipped and aborted tracks as well: getNextTrack put the id in progress,
            // where it would go on counting as remaining and be left out of every refresh.
            queue.trackDone(trackId);
        }
    }
    forgetLoweredThread();
    runEnded.store(true, std::memory_order_release);
}

// Under the share lock, so that a stop asked meanwhile either finds the thread lowered (and raises
// it) or keeps it from being lowered.
void TrackAnalyzer::lowerShareUnlessExiting()
{
    std::lock_guard guard(shareLock);
    if (threadShouldExit())
        return;
    osal::lowerCurrentThreadToLowestPriority();
    loweredThreadId = osal::currentThreadId();
}

void TrackAnalyzer::forgetLoweredThread()
{
    std::lock_guard guard(shareLock);
    loweredThreadId = 0;
}

void TrackAnalyzer::askToExit(osal::ThreadPriorityRaise raise)
{
    // Set before the lock is taken: a thread that gets the lock later sees the request and stays
    // at its share, and one that had it earlier has left its id to be raised.
    signalThreadShouldExit();
    std::lock_guard guard(shareLock);
    // The id is cleared only when the raise succeeded, so a further call can try again.
    if (loweredThreadId != 0 && raise(loweredThreadId))
        loweredThreadId = 0;
}

void TrackAnalyzer::analyseTrack(juce::int64 trackId)
{
    auto record = readTrackCopy(trackId);
    // Left before the mark is written, as the file will not be opened.
    if (!record || (record->track_flags & trackflags::notAnalysable) != 0)
        return;
    // No flag is set for a disconnected volume, so the track stays unanalysed in the library and a
    // later refresh can queue it again.
    if (!queue.getVolumes().isConnected(record->discid))
    {
        logTrace("TrackAnalyzer: Disc ID for file is not connected!");
        return;
    }
    markTrackStarted(record->location);
    std::uint64_t columnMask = 0;
    if (analyseFile(trackId, *record, columnMask))
        writeBack(trackId, *record, columnMask);
}

void TrackAnalyzer::markTrackStarted(const juce::String& path)
{
    std::lock_guard guard(queue.getFileLock());
    auto& settings = settings::getUserSettings();
    settings.setValue(crashmarkers::markerKey(index), path);
    // Saved at once, before the file is opened: a mark held only in memory would be lost with the
    // crash it is meant to record.
    settings.saveIfNeeded();
}

bool TrackAnalyzer::analyseFile(juce::int64 trackId, tl::TrackMd& record, std::uint64_t& columnMask)
{
    try
    {
        return decodeAndAnalyse(trackId, record, columnMask);
    }
    catch (...)
    {
        // With the volume gone the exception says nothing about the file, so the record is
        // dropped. Otherwise the track is flagged and true has the flag written, which makes
        // analyseTrack skip it from then on.
        if (!queue.getVolumes().isConnected(record.discid))
        {
            logTrace("TrackAnalyzer: Disc disconnected during analysis!");
            return false;
        }
        logError("TrackAnalyzer: swallowing exception for " + record.location);
        setFlag(record, columnMask, trackflags::notAnalysable);
        return true;
    }
}

bool TrackAnalyzer::decodeAndAnalyse(juce::int64 trackId, tl::TrackMd& record, std::uint64_t& columnMask)
{
    const juce::String path = record.location;
    if (!fileExistsAsFile(juce::File(path)))
    {
        logError("File doesn't exist: " + path);
        setFlag(record, columnMask, trackflags::fileMissing);
        return true;
    }
    const double start = now();
    AnalysisTimes times;
    auto track = openReader(path, record, columnMask);
    // Includes any wait for the file lock in openReader, since the clock started before it.
    times.open = now() - start;

    trackanalysis::TrackAnalysisSet analyses;
    trackanalysis::createTrackAnalysisItems(analyses, trackId, record);
    if (analyses.empty())
    {
        logError("TrackAnalyzer: No analysis items returned from createTrackAnalysisItems!");
        return false;
    }
    dropRefusingAnalyses(analyses, track, record);
    if (analyses.empty())
    {
        logTrace("TrackAnalyzer: All items already processed");
        return false;
    }
    // A partly decoded track is given up whole, so its next analysis starts again from the first
    // sample.
    if (!decode(analyses, *track.reader, times))
        return false;

    // The stored result is loaded first and the analyses work on top of it; the file is rewritten
    // only if they modified it.
    auto result = loadAnalysisResult(path);
    postProcess(analyses, track, result, record, columnMask);
    // The volume may have gone without any step throwing, so it is asked for once more before the
    // result file and the library are touched. The throw leads to the handler in analyseFile,
    // which writes nothing while the volume is gone.
    if (!queue.getVolumes().isConnected(record.discid))
        throw std::runtime_error("volume gone");
    if (result.isModified())
        saveAnalysisResult(path, result);
    times.total = now() - start;
    logTrace(formatAnalysisTimes(static_cast<unsigned>(index), trackId, track.reader->lengthInSamples,
                                 track.reader->sampleRate, times));
    return true;
}

// Under the file lock, so that probing and opening never run on two analysers at once.
quellor::TrackReader TrackAnalyzer::openReader(const juce::String& path, tl::TrackMd& record,
                                               std::uint64_t& columnMask)
{
    // A unique_lock, so that it can be released as soon as the reader exists; when failOpening
    // throws earlier, unwinding releases it.
    std::unique_lock guard(queue.getFileLock());
    if (path == crashedTrackPath)
        failOpening("Application crashed last time with following track: " + crashedTrackPath, record, columnMask);
    auto stream = juce::File(path).createInputStream();
    if (stream == nullptr)
        failOpening("TrackAnalyzer: Could not create stream for " + path, record, columnMask);
    auto track = quellor::AudioPluginManager::getInstance().createReaderFor(stream.release(), false);
    guard.unlock();
    if (track.reader == nullptr)
        failOpening("No reader found for track: " + path, record, columnMask);
    return track;
}

void TrackAnalyzer::dropRefusingAnalyses(trackanalysis::TrackAnalysisSet& analyses,
                                         const quellor::TrackReader& track, const tl::TrackMd& record)
{
    const auto length = track.reader->lengthInSamples;
    const auto rate = static_cast<int>(track.reader->sampleRate);
    // An analysis stays if it prepared and says that the record still lacks its result. The second
    // question is put only to a prepared one, and a throw in either drops it.
    std::erase_if(analyses, [&](const auto& analysis) {
        const bool prepared = answersTrue([&] { return analysis->prepare(length, rate); });
        return !prepared || !answersTrue([&] { return !analysis->isAlreadyDone(record); });
    });
}

bool TrackAnalyzer::decode(trackanalysis::TrackAnalysisSet& analyses, juce::AudioFormatReader& reader,
                           AnalysisTimes& times)
{
    juce::AudioBuffer<float> buffer(2, readSize);
    for (juce::int64 position = 0; position < reader.lengthInSamples;)
    {
        if (threadShouldExit())
            return false;
        // The last read is shorter: 20000 samples are read as 8192, 8192 and 3616, and the last is
        // fed as three chunks of 1024 and one of 544.
        const int count = static_cast<int>(std::min<juce::int64>(reader.lengthInSamples - position, readSize));
        double mark = now();
        reader.read(&buffer, 0, count, position, true, true);
        times.decode += now() - mark;
        mark = now();
        for (int offset = 0; offset < count; offset += chunkSize)
        {
            if (threadShouldExit())
                return false;
            // The chunk is a view into buffer, not a copy, and the next read overwrites it; an
            // analysis that needs the samples later must copy them.
            float* channels[] = {buffer.getWritePointer(0, offset), buffer.getWritePointer(1, offset)};
            feedChunk(analyses, juce::AudioBuffer<float>(channels, 2, std::min(chunkSize, count - offset)));
        }
        position += count;
        times.analysis += now() - mark;
    }
    return true;
}

void TrackAnalyzer::feedChunk(trackanalysis::TrackAnalysisSet& analyses, const juce::AudioBuffer<float>& chunk)
{
    // An analysis that refuses or throws is out for the rest of the track, so postProcess does not
    // ask it for a result from incomplete audio.
    std::erase_if(analyses,
                  [&](const auto& analysis) { return !answersTrue([&] { return analysis->processBlock(chunk); }); });
}

void TrackAnalyzer::postProcess(trackanalysis::TrackAnalysisSet& analyses, const quellor::TrackReader& track,
                                TrackAnalysedData& result, tl::TrackMd& record, std::uint64_t& columnMask)
{
    const auto& format = track.reader->getStreamFormat();
    // The answers are not used: when one analysis fails here, what the others put in the record
    // and the result is still kept.
    for (const auto& analysis : analyses)
        answersTrue([&] { return analysis->postProcess(format, result, record, columnMask); });
}

// The user-edited bit is taken from the row as it is now: the user may have edited the track's
// tags while it was analysed, and the copy read before the analysis would undo that.
void TrackAnalyzer::writeBack(juce::int64 trackId, tl::TrackMd& record, std::uint64_t columnMask)
{
    // Tracks that failed with a flag come through here too and get the same stamp as analysed
    // ones.
    record.analyzed_by_ed = startup::applicationVersion;
    record.analysis_ver = 1;
    columnMask |= trackColumnBit(TrackColumn::analyzed_by_ed) | trackColumnBit(TrackColumn::analysis_ver);
    auto* current = MusicRepository::getCurrent();
    if (current == nullptr)
        return;
    try
    {
        auto& repository = *current;
        {
            MusicRepository::WriteLock lock(repository);
            // The row may have been deleted during the analysis, and then nothing is written.
            // Reading and updating under one write lock keeps an edit from slipping in between.
            if (const auto row = repository.getTrack(lock, trackId, false))
            {
                // With the bit clear in the copy and set in the row, the result has it set; the
                // other flags come from the analysed copy.
                record.track_flags = (record.track_flags & ~trackflags::userEdited) |
                                     (row->track_flags & trackflags::userEdited);
                repository.updateTrack(lock, trackId, record, columnMask, false);
            }
        }
        // Runs after the inner block has released the write lock.
        repository.flush();
    }
    catch (...)
    {
        logError("TrackAnalyzer: swallowing exception for " + record.location + " when writing back changes.");
    }
}
