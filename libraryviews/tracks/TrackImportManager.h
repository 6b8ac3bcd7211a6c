#pragma once

#include "foundation/threads/RunEndFence.h"

#include <juce_core/juce_core.h>

#include <functional>
#include <memory>

class DiscIdDictionary;
class MusicRepository;
class ScopedProgressHandler;

// The import thread of a library view ("TrackImportThread"): one run at a time imports the listed
// files into the library, with a progress tab for as long as the run lasts. Destroying the manager
// stops a running import at its next file and waits for it to end.
//     TrackImportManager imports(repository, volumes, [this] { triggerAsyncUpdate(); });
//     imports.start({"/music/new"}, true);   // message thread; isThreadRunning() until it ends
class TrackImportManager : public juce::Thread
{
public:
    // onImported is called on the import thread after a run that was neither cancelled nor failed.
    TrackImportManager(MusicRepository& repository, DiscIdDictionary& volumes, std::function<void()> onImported);
    ~TrackImportManager() override;

    // Starts a run on the paths (folders searched below when recursive) with a new progress tab on
    // the program's progress panel. Does nothing while a run is going on. Message thread.
    void start(const juce::StringArray& files, bool recursive);

private:
    void run() override;
    void importFiles(ScopedProgressHandler* progress);

    MusicRepository& repository;
    DiscIdDictionary& volumes;
    std::function<void()> onImported;
    juce::StringArray files;
    bool recursive = false;
    std::unique_ptr<ScopedProgressHandler> progress; // handed to the run, which frees it as it ends
    RunEndFence runEnd;
};
