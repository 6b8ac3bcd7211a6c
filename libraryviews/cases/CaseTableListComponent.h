#pragma once

#include "app/tables/CustomTableListComponent.h"
#include "foundation/signals/ScopedConnection.h"
#include "libraryviews/cases/CaseTrackEntry.h"

#include <map>
#include <vector>

class CaseLibraryComponent;
class CaseListComponent;
class TrackLibraryComponent;

// The table of the case list window ("CaseTableListComponent"): the tracks of the computer's open
// case in case order (reversed when the first column sorts backwards) or sorted by a track column,
// the first column showing each track's place in the case. Tracks dropped or pasted on it join the
// case at the drop row, rows dragged within it are reordered (in case order only), Delete takes rows
// out of the case without asking, and a double click or Return plays a row in the player with the
// case list as its source. Every change of the case library, of the track library and every
// analysis report reloads the rows. Message thread.
class CaseTableListComponent : public CustomTableListComponent,
                               public juce::DragAndDropTarget,
                               public juce::ChangeListener
{
public:
    // caseLibrary and trackLibrary are the computer's; all three outlive the table.
    CaseTableListComponent(CaseLibraryComponent& caseLibrary, TrackLibraryComponent& trackLibrary,
                           CaseListComponent& caseList);
    ~CaseTableListComponent() override;

    void reloadRows();
    // Adds the tracks of a tracks description to the open case (a new case when none is open), at
    // the drop row when the table shows case order, else at the end.
    void addTracksFromDescription(const juce::String& description);
    void deleteSelected();

    std::vector<int> getSelectedRows();
    CaseTrackEntry getEntryOfRow(int row) const;
    int findRowOfEntry(const CaseTrackEntry& entry) const;
    int findRowOfTrack(juce::int64 trackId) const;
    // The selected rows' track ids in row order.
    std::vector<juce::int64> getSelectedEntries();
    const std::vector<CaseTrackEntry>& getRows() const { return rows; }
    // The row's place in case order (from 1), which the first column shows; 0 for no row.
    int getCasePosition(int row) const;
    bool isSortedByTrackColumn() const { return sortedByTrackColumn; }
    int getDropRow() const { return dropRow; }

    void createColumns() override;
    int getNumRows() override;
    void paintRowBackground(juce::Graphics& g, int row, int width, int height, bool selected) override;
    void paintCell(juce::Graphics& g, int row, int columnId, int width, int height, bool selected) override;
    void cellDoubleClicked(int row, int columnId, const juce::MouseEvent& e) override;
    void returnKeyPressed(int lastRowSelected) override;
    void deleteKeyPressed(int lastRowSelected) override;
    void sortOrderChanged(int columnId, bool forwards) override;
    int getColumnAutoSizeWidth(int columnId) override { return 0; }
    void selectedRowsChanged(int lastRowSelected) override;
    juce::var getDragSourceDescription(const juce::SparseSet<int>& rows) override;

    bool isInterestedInDragSource(const SourceDetails& details) override;
    void itemDragEnter(const SourceDetails& details) override;
    void itemDragMove(const SourceDetails& details) override;
    void itemDragExit(const SourceDetails& details) override;
    void itemDropped(const SourceDetails& details) override;

    void changeListenerCallback(juce::ChangeBroadcaster* source) override;
    void mouseUp(const juce::MouseEvent& e) override;

private:
    bool isPlayingHere(const CaseTrackEntry& entry);
    // Locates the row's track file (asking the user) and plays it from the case list.
    void locateAndPlay(int row);
    // Moves the selected rows in front of the drop row of the case order.
    void moveSelectedRowsToDropRow();
    void showContextMenu(const juce::MouseEvent& e);
    void runMenuItem(int item);

    int dropRow = -1;
    std::vector<CaseTrackEntry> rows;
    std::map<juce::int64, int> positions; // oid -> place in case order, from 1
    CaseLibraryComponent& caseLibrary;
    TrackLibraryComponent& trackLibrary;
    bool sortedByTrackColumn = false;
    int sortColumn;
    CaseListComponent& caseList;
    bool descending = false;
    lite::signals::ScopedConnection analysisProgress;
};
