/*
 * Runs one import at a time on a background thread. Starting stores the paths and creates the
 * progress tab on the caller's thread, then the run takes over the tab, counts the files, imports
 * them and calls onImported. The stored members belong to the run while it lasts, which is why a
 * new start is refused until the thread has ended and the fence is passed. A stop request travels
 * through the importer's callback and surfaces as a cancel exception.
 */
#include "libraryviews/tracks/TrackImportManager.h"

#include "foundation/dialogs/ScopedProgressHandler.h"
#include "foundation/holders/VantrelleHolder.h"
#include "foundation/logging/Logger.h"
#include "libraryviews/tracks/TrackImporter.h"
#include "musicdb/import/TrackImport.h"

namespace
{
constexpr int patientStopMs = 1000;

ProgressPoolInterface* progressPanel()
{
    // Asks for the holder without creating it; without a holder or a panel the import runs with no
    // progress shown.
    auto* holder = VantrelleHolder::getInstanceWithoutCreating();
    return holder ? holder->getProgressPoolComponent() : nullptr;
}
} // namespace

TrackImportManager::TrackImportManager(MusicRepository& repository, DiscIdDictionary& volumes,
                                       std::function<void()> onImported)
    : juce::Thread("TrackImportThread"), repository(repository), volumes(volumes), onImported(std::move(onImported))
{
}

// The run uses members of this object, so the wait must finish here, before they are destroyed.
TrackImportManager::~TrackImportManager()
{
    // Never killed: a thread killed inside the import could hold the library's write lock or leave
    // its transaction open. The stop request ends the run at its next file.
    signalThreadShouldExit();
    const auto started = juce::Time::getMillisecondCounter();
    if (!waitForThreadToExit(patientStopMs))
    {
        // Waits without a limit; the first, limited wait only decides whether the delay is logged.
        waitForThreadToExit(-1);
        logWarning("Track import: the import thread took " +
                   juce::String(juce::Time::getMillisecondCounter() - started) + " ms to stop");
    }
    runEnd.passedAfterTheThreadEnded();
}

void TrackImportManager::start(const juce::StringArray& paths, bool searchFolders)
{
    if (isThreadRunning())
        return;
    runEnd.passedAfterTheThreadEnded(); // the members the last run read are this thread's again
    files = paths;
    recursive = searchFolders;
    auto* panel = progressPanel();
    progress = panel ? std::make_unique<ScopedProgressHandler>(*panel) : nullptr;
    startThread(juce::Thread::Priority::background);
}

void TrackImportManager::run()
{
    const auto passage = runEnd.enter(); // passed last, after the progress tab is freed
    // Declared after the passage and therefore destroyed before it, on the exceptional paths as
    // well.
    const std::unique_ptr<ScopedProgressHandler> runProgress = std::move(progress);
    try
    {
        // An exception from here skips onImported. All are caught below, because none may leave
        // the thread function.
        importFiles(runProgress.get());
        onImported();
    }
    catch (const tl::ImportCancelException&)
    {
    }
    catch (const std::exception& error)
    {
        logError(juce::String("Track import: the import ended: ") + error.what());
    }
    catch (...)
    {
        logError("Track import: the import ended by an unknown error");
    }
}

void TrackImportManager::importFiles(ScopedProgressHandler* runProgress)
{
    juce::StringArray paths = files;
    // Works on the copy and compares with case, so paths that differ only in case both stay.
    paths.removeDuplicates(false);
    // Counted with the same paths and folder setting as the import, so the total fits the files
    // reported later.
    const int total = countTrackImportFiles(paths, recursive);
    TrackImporter importer(runProgress, [this] { return threadShouldExit(); }, volumes, total);
    // The importer is passed twice because it serves as both the progress receiver and the source
    // of disc ids.
    importTrackFiles(repository, importer, importer, paths, recursive);
}
