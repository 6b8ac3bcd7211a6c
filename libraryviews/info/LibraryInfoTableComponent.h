#pragma once

#include "app/tables/CustomTableListComponent.h"

class LibraryComponent;

// The table of a library or device info window ("EditorInfo"): one row per tab of the frame with the
// library's count beside it (tracks, cases, mixes and, on the computer only, the unanalysed tracks).
// Selecting or clicking a row shows its tab. The counts are read before each count cell is painted;
// the table repaints on every change message of the frame's three views. Message thread.
class LibraryInfoTableComponent : public CustomTableListComponent, public juce::ChangeListener
{
public:
    // owner outlives the table.
    LibraryInfoTableComponent(LibraryComponent& owner, bool device);
    ~LibraryInfoTableComponent() override;

    // The figure of row 0 tracks, 1 cases, 2 mixes, 3 unanalysed tracks; 0 for other rows.
    juce::int64 getCount(int row) const;
    void refreshCounts();

    int getNumRows() override;
    void paintRowBackground(juce::Graphics& g, int row, int width, int height, bool selected) override;
    void paintCell(juce::Graphics& g, int row, int columnId, int width, int height, bool selected) override;
    void cellClicked(int row, int columnId, const juce::MouseEvent& e) override;
    void selectedRowsChanged(int lastRowSelected) override;
    void createColumns() override;
    // The titles of the columns and the rows in the current language.
    void rebuildColumns() override;
    void resized() override;

    void changeListenerCallback(juce::ChangeBroadcaster* source) override;

private:
    void makeRowTitles();
    juce::Array<juce::ChangeBroadcaster*> views();

    LibraryComponent& owner;
    juce::StringArray rowTitles;
    bool device;
    juce::int64 trackCount = 0, analysedCount = 0, caseCount = 0, mixCount = 0;
};
