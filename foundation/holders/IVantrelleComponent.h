#pragma once

#include <juce_core/juce_core.h>

#include <exception>
#include <vector>

class IMixListComponent;

// The main component (the main window's content) as the clipboard and the undo manager reach it:
// which main pane holds the keyboard focus, what the library panes have selected, where tracks are
// added, and the application's report of escaped exceptions. The application frame and the library
// views implement it and register it in VantrelleHolder; tests register a fake. Message thread only.
class IVantrelleComponent
{
public:
    // The main panes the clipboard tells apart.
    enum class Pane
    {
        none,
        mix,                  // the mix editor
        mixList,              // the play list of the open mix
        computerTrackLibrary, // the track table of the computer library
        caseList,             // the tracks of the shown case
        deviceLibraryTable,   // any of the three focusable parts of the device library's table
    };

    virtual ~IVantrelleComponent() = default;

    // Walks up from the component that holds the keyboard focus to the first main pane.
    virtual Pane getFocusedPane() = 0;

    virtual int getMixListNumSelectedRows() = 0;
    // Adds the tracks of a tracks description to the open mix.
    virtual void addTracksToMixList(const juce::String& description) = 0;
    virtual std::vector<juce::int64> getComputerTrackLibrarySelectedTrackIds() = 0;
    virtual std::vector<juce::int64> getCaseListSelectedTrackIds() = 0;
    // Adds the tracks of a tracks description to the shown case.
    virtual void addTracksToCaseList(const juce::String& description) = 0;
    // The device library has its table only while a device is connected.
    virtual bool hasDeviceLibraryTable() = 0;
    // Hands a tracks description to the device table's drop handling, as a drop at (x, y).
    virtual void dropOnDeviceLibraryTable(const juce::String& description, int x, int y) = 0;
    // The play list of the open mix (a mini window's content); the mix import drops its sleeve there.
    virtual IMixListComponent* getMixListComponent() = 0;
    // The state behind the menus and commands changed (a selection, the open document, a
    // publication paused or ended): they are refreshed asynchronously.
    virtual void menuItemsChanged() = 0;

    // Logs the exception (null for a non-standard one) with its source and line and shows the
    // application's error message; returns normally.
    virtual void unhandledException(const std::exception* e, const juce::String& sourceFile, int line) = 0;
};
