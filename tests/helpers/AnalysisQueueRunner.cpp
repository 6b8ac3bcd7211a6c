// Runs the analyser queue over a library the way the program does, for the tests that kill it
// while it analyses:
//     analysis_queue_runner <music.db> <analyser threads>
// It logs at trace level to standard error and ends once the progress tab was removed (every
// track done), or after 3 s without a tab (nothing to analyse).
#include "analysis/queue/TrackAnalyzerQueue.h"
#include "foundation/holders/VantrelleHolder.h"
#include "foundation/logging/Logger.h"
#include "foundation/threads/WorkerThreadCount.h"
#include "musicdb/discid/DiscIdDictionary.h"
#include "musicdb/repository/MusicRepository.h"
#include "tests/support/MessageLoop.h"
#include "tests/support/RecordingProgressPool.h"

#include <cstdlib>
#include <iostream>
#include <mutex>

namespace
{
class StandardErrorLogger : public juce::Logger
{
protected:
    void logMessage(const juce::String& message) override
    {
        std::lock_guard guard(mutex);
        std::cerr << message << std::endl;
    }

private:
    std::mutex mutex;
};

void analyseLibrary(const juce::String& databasePath)
{
    MusicRepository repository(databasePath, MusicRepository::libraryFlags, 2000, "Vantrelle");
    MusicRepository::setCurrent(&repository);
    RecordingProgressPool panel;
    VantrelleHolder::getInstance()->setProgressPoolComponent(&panel);
    {
        TrackAnalyzerQueue queue(DiscIdDictionary::getInstance());
        if (runMessagesUntil([&] { return panel.addedCount() > 0; }, 3000))
            runMessagesUntil([&] { return panel.openTabs() == 0; }, 600000);
    }
    VantrelleHolder::getInstance()->setProgressPoolComponent(nullptr);
    repository.flush();
    MusicRepository::setCurrent(nullptr);
}
} // namespace

int main(int argc, char** argv)
{
    if (argc != 3)
    {
        std::cerr << "usage: analysis_queue_runner <music.db> <analyser threads>" << std::endl;
        return 2;
    }
    juce::ScopedJuceInitialiser_GUI juce;
    StandardErrorLogger logger;
    juce::Logger::setCurrentLogger(&logger);
    setLogLevel(static_cast<int>(LogLevel::trace));
    setWorkerThreadLimit(static_cast<unsigned>(std::atoi(argv[2])));
    analyseLibrary(juce::String::fromUTF8(argv[1]));
    juce::Logger::setCurrentLogger(nullptr);
    return 0;
}
