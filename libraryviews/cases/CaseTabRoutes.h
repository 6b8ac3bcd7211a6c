#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <vector>

// What the library frame does for its case tab with the drops that belong elsewhere: copying cases
// between the libraries (the device library holder) and handing mix, track and file drops to the
// frame's other tabs. Message thread.
class ICaseTabRoutes
{
public:
    virtual ~ICaseTabRoutes() = default;

    virtual void copyCasesToComputer(const std::vector<juce::int64>& caseIds) = 0;
    // trackIds: the cases' tracks, each once, in the order first met.
    virtual void copyCasesToDevice(const std::vector<juce::int64>& caseIds,
                                   const std::vector<juce::int64>& trackIds) = 0;
    virtual void dropOnMixLibrary(const juce::DragAndDropTarget::SourceDetails& details) = 0;
    // The device frame's track tab.
    virtual void dropOnTrackLibrary(const juce::DragAndDropTarget::SourceDetails& details) = 0;
    // The computer track tab imports the files.
    virtual void dropFilesOnTrackLibrary(const juce::StringArray& files, int x, int y) = 0;
    virtual bool isTrackImportRunning() = 0;
};
