#include "tests/analysis/AnalyzerQueueFixture.h"

#include "analysis/queue/CrashMarkers.h"
#include "foundation/holders/VantrelleHolder.h"
#include "foundation/logging/Logger.h"
#include "foundation/settings/UserSettings.h"
#include "foundation/threads/WorkerThreadCount.h"
#include "musicdb/discid/DiscIdDictionary.h"
#include "musicdb/records/TrackColumns.h"
#include "tests/support/MessageLoop.h"
#include "tests/support/ToolRunner.h"

#include <filesystem>
#include <fstream>
#include <thread>

namespace queuefixtures
{
std::string audioPath(const std::string& name)
{
    const auto folder = juce::File::getSpecialLocation(juce::File::userHomeDirectory).getChildFile("audio");
    folder.createDirectory();
    return folder.getChildFile(name).getFullPathName().toStdString();
}

namespace
{
std::string makeWav(const std::string& name, double seconds, const std::vector<std::string>& synth)
{
    const auto path = audioPath(name);
    std::vector<std::string> arguments{"-n", "-r", "44100", "-c", "2", "-b", "16", path, "synth",
                                       std::to_string(seconds)};
    arguments.insert(arguments.end(), synth.begin(), synth.end());
    if (!runToolQuietly("sox", arguments))
        throw std::runtime_error("sox could not make " + path);
    return path;
}
} // namespace

std::string makeSilentWav(const std::string& name, double seconds)
{
    return makeWav(name, seconds, {"sine", "440", "vol", "0"});
}

std::string makeNoiseWav(const std::string& name, double seconds)
{
    return makeWav(name, seconds, {"pinknoise", "vol", "0.5"});
}

std::string makeTextFile(const std::string& name)
{
    const auto path = audioPath(name);
    juce::File(path).replaceWithText("These are not the samples you are looking for.\n");
    return path;
}

std::string makeFifo(const std::string& name)
{
    const auto path = audioPath(name);
    runTool("mkfifo", {path});
    return path;
}

void releaseFifo(const std::string& path)
{
    std::ofstream writer(path);
}

// The offset of this process's open description of the file, from /proc; -1 when it is not open.
std::int64_t readOffsetOf(const std::string& path)
{
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd", error))
    {
        if (std::filesystem::read_symlink(entry.path(), error) != std::filesystem::path(path))
            continue;
        std::ifstream info("/proc/self/fdinfo/" + entry.path().filename().string());
        std::string label;
        std::int64_t offset = -1;
        if (info >> label >> offset && label == "pos:")
            return offset;
    }
    return -1;
}

bool waitUntilReadPast(const std::string& path, std::int64_t bytes, int timeoutMs)
{
    return waitUntil([&] { return readOffsetOf(path) > bytes; }, timeoutMs);
}

bool waitUntil(const std::function<bool()>& done, int timeoutMs)
{
    // The answer that ended the wait is the result: asking again could see a later state.
    const auto end = juce::Time::getMillisecondCounter() + static_cast<juce::uint32>(timeoutMs);
    for (;;)
    {
        if (done())
            return true;
        if (juce::Time::getMillisecondCounter() >= end)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
}
} // namespace queuefixtures

AnalyzerQueueFixture::AnalyzerQueueFixture()
{
    MusicRepository::setCurrent(repository.get());
    juce::Logger::setCurrentLogger(&logger);
    setLogLevel(static_cast<int>(LogLevel::trace));
    VantrelleHolder::getInstance()->setProgressPoolComponent(&panel);
}

AnalyzerQueueFixture::~AnalyzerQueueFixture()
{
    queue.reset();
    VantrelleHolder::getInstance()->setProgressPoolComponent(nullptr);
    juce::Logger::setCurrentLogger(nullptr);
    MusicRepository::setCurrent(nullptr);
    settings::closeUserSettings();
}

juce::int64 AnalyzerQueueFixture::addTrackAt(const std::string& location, const juce::String& discId)
{
    auto track = makeTrack(juce::File(location).getFileName());
    track.location = location;
    track.discid = discId;
    track.play_time_secs = 0;
    track.bpm = 0.0f;
    return addTrack(track);
}

void AnalyzerQueueFixture::startQueue(int threads, osal::ThreadPriorityRaise raise)
{
    setWorkerThreadLimit(static_cast<unsigned>(threads));
    queue = std::make_unique<TrackAnalyzerQueue>(DiscIdDictionary::getInstance(), raise);
}

bool AnalyzerQueueFixture::runUntilNoTrackRemains(int timeoutMs)
{
    return runMessagesUntil([this] { return !panel.removedTabs().empty() && panel.openTabs() == 0; }, timeoutMs);
}

void AnalyzerQueueFixture::runQueuedMessages()
{
    runMessagesUntil([] { return false; }, 50);
}

bool AnalyzerQueueFixture::waitForMarker(const std::string& path, int threadIndex, int timeoutMs)
{
    const auto key = crashmarkers::markerKey(threadIndex);
    return queuefixtures::waitUntil(
        [&] { return settings::getUserSettings().getValue(key) == juce::String(path); }, timeoutMs);
}

int AnalyzerQueueFixture::countLogLines(const juce::String& text) const
{
    int count = 0;
    for (const auto& line : logger.snapshot())
        count += line.contains(text) ? 1 : 0;
    return count;
}

std::vector<std::string> AnalyzerQueueFixture::analysisOrder(const std::vector<std::string>& paths,
                                                             std::initializer_list<const char*> prefixes) const
{
    std::vector<std::string> order;
    for (const auto& line : logger.snapshot())
        for (const auto* prefix : prefixes)
            for (const auto& path : paths)
                if (line.endsWith(juce::String(prefix) + path))
                    order.push_back(path);
    return order;
}

std::string AnalyzerQueueFixture::unstampedRow(juce::int64 id) const
{
    juce::StringArray columns;
    for (int code = 0; code < TrackColumn::count; ++code)
        if (code != TrackColumn::track_flags && code != TrackColumn::analyzed_by_ed &&
            code != TrackColumn::analysis_ver && code != TrackColumn::modified_by_ed &&
            code != TrackColumn::date_modified)
            columns.add(trackColumnName(code));
    return tool(("SELECT " + columns.joinIntoString(", ") + " FROM tracks WHERE track_id = " + juce::String(id) + ";")
                    .toStdString());
}

std::string AnalyzerQueueFixture::row(juce::int64 id) const
{
    return tool("SELECT * FROM tracks WHERE track_id = " + std::to_string(id) + ";");
}
