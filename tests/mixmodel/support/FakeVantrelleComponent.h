/*
 * Lets a test play the main component that code reaches through VantrelleHolder. Queries return
 * whatever the test put in the public fields, while commands just append to a list or raise a
 * counter, so no track is really added or dropped. A test sets the fields before it runs the code
 * and reads the records afterwards.
 */
#pragma once

#include "foundation/holders/IVantrelleComponent.h"
#include "foundation/holders/VantrelleHolder.h"

#include <string>
#include <vector>

// The main component as a test arranges it: the focused pane, the panes' selections, and a record
// of the tracks added and dropped and of the exceptions reported. Registered while it lives.
class FakeVantrelleComponent : public IVantrelleComponent
{
public:
    struct ReportedException
    {
        std::string message; // empty for a non-standard exception
        juce::String sourceFile;
        int line;
    };

    FakeVantrelleComponent() { VantrelleHolder::getInstance()->setVantrelleComponent(this); }
    // Clears the holder whichever component it holds, so two of these must not overlap in life:
    // destroying the first would unregister the second.
    ~FakeVantrelleComponent() override { VantrelleHolder::getInstance()->setVantrelleComponent(nullptr); }

    Pane getFocusedPane() override { return focusedPane; }
    int getMixListNumSelectedRows() override { return mixListSelectedRows; }
    void addTracksToMixList(const juce::String& description) override { mixListAdded.push_back(description); }
    std::vector<juce::int64> getComputerTrackLibrarySelectedTrackIds() override { return librarySelection; }
    std::vector<juce::int64> getCaseListSelectedTrackIds() override { return caseSelection; }
    void addTracksToCaseList(const juce::String& description) override { caseListAdded.push_back(description); }
    bool hasDeviceLibraryTable() override { return deviceConnected; }
    void dropOnDeviceLibraryTable(const juce::String& description, int x, int y) override
    {
        // Dropping "7" at x 3 and y 4 is recorded as "7 at 3,4".
        deviceDropped.push_back(description + " at " + juce::String(x) + "," + juce::String(y));
    }
    IMixListComponent* getMixListComponent() override { return mixList; }
    void menuItemsChanged() override { ++menuRefreshes; }
    void unhandledException(const std::exception* e, const juce::String& sourceFile, int line) override
    {
        // A null pointer stands for an exception not derived from std::exception. The message is
        // copied into the record, which can therefore outlive the exception.
        reported.push_back({e != nullptr ? e->what() : "", sourceFile, line});
    }

    Pane focusedPane = Pane::none;
    int mixListSelectedRows = 0;
    std::vector<juce::int64> librarySelection;
    std::vector<juce::int64> caseSelection;
    bool deviceConnected = false;
    IMixListComponent* mixList = nullptr;
    int menuRefreshes = 0;

    std::vector<juce::String> mixListAdded;
    std::vector<juce::String> caseListAdded;
    std::vector<juce::String> deviceDropped;
    std::vector<ReportedException> reported;
};
