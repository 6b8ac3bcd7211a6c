#pragma once

#include "app/tables/CustomTableListComponent.h"
#include "foundation/signals/ScopedConnection.h"

#include <array>
#include <functional>
#include <vector>

class AudioClip;
class ChannelLayoutComponent;
class LibraryComponent;
class MixSequencerComponent;
class PositionedComponent;

namespace tl
{
struct TrackMd;
}

// The table of the mix list window ("PlayList"): one row per track block of the open mix, in
// timeline order, numbered from 1. It mirrors the mix sequencer's channel layout both ways: the
// layout's edits rebuild the rows, the selection is shared, the row under the play position shows
// the play or pause mark. The list edits the mix back through the layout: dropped tracks, mixes and
// audio files are inserted at the drop row, dragged rows move their blocks, Delete removes them, a
// double click jumps to a row. Message thread.
class PlayList : public CustomTableListComponent,
                 public juce::DragAndDropTarget,
                 public juce::FileDragAndDropTarget,
                 public juce::ChangeListener
{
public:
    struct Row
    {
        juce::int64 trackId = -1;
        bool playing = false;       // the clip is audible at the play position
        juce::int64 cueValue = -1;  // frames into the track where the clip starts; -1 for its start
    };

    // What the list asks of the window around it.
    struct Owner
    {
        std::function<void()> showMixView;
        std::function<void()> editSelectedTracksInfo;
        std::function<void()> revealSelectedTrackFile;
    };

    // sequencer shows the open mix; computerLibrary gives the track and mix tabs. Both outlive the list.
    PlayList(MixSequencerComponent& sequencer, LibraryComponent& computerLibrary, Owner owner);
    ~PlayList() override;

    // Inserts the tracks of a tracks description at the drop row (at the end without one) as one undo
    // step, making a new mix first when none is open. Tracks that stay missing or do not open are
    // left out; the added ones are analysed first.
    void addTracksFromDescription(const juce::String& description);
    // Removes the blocks of the selected rows as one undo step.
    void deleteSelected();

    juce::SparseSet<int> getSelectedRows();
    juce::int64 getTrackIdOfRow(int row) const;
    int findRowOfTrack(juce::int64 trackId) const;
    std::vector<juce::int64> getAllTrackIds() const;
    const std::vector<Row>& getRows() const { return rows; }
    int getDropRow() const { return dropRow; }

    // The table.
    void createColumns() override;
    int getNumRows() override { return int(rows.size()); }
    void paintRowBackground(juce::Graphics& g, int row, int width, int height, bool selected) override;
    void paintCell(juce::Graphics& g, int row, int columnId, int width, int height, bool selected) override;
    int getColumnAutoSizeWidth(int) override { return 0; }
    void cellDoubleClicked(int row, int columnId, const juce::MouseEvent& e) override;
    void returnKeyPressed(int lastRowSelected) override;
    void deleteKeyPressed(int lastRowSelected) override;
    void selectedRowsChanged(int lastRowSelected) override;
    juce::var getDragSourceDescription(const juce::SparseSet<int>& rows) override;

    // Drags of descriptions: reordering from the own list, tracks and mixes from the computer.
    bool isInterestedInDragSource(const SourceDetails& details) override;
    void itemDragEnter(const SourceDetails& details) override;
    void itemDragMove(const SourceDetails& details) override;
    void itemDragExit(const SourceDetails& details) override;
    void itemDropped(const SourceDetails& details) override;

    // Audio files from the desktop: imported, then inserted at the drop row.
    bool isInterestedInFileDrag(const juce::StringArray& files) override;
    void fileDragEnter(const juce::StringArray& files, int x, int y) override;
    void fileDragMove(const juce::StringArray& files, int x, int y) override;
    void fileDragExit(const juce::StringArray& files) override;
    void filesDropped(const juce::StringArray& files, int x, int y) override;

    // The track library changed: the cells are painted again.
    void changeListenerCallback(juce::ChangeBroadcaster* source) override;
    void mouseUp(const juce::MouseEvent& e) override;

private:
    ChannelLayoutComponent& layout();
    std::vector<PositionedComponent*> trackBlocks();
    void connectLayoutSignals();
    void rebuildRows();
    bool rowsMatchLayout();
    void updatePlayStatus();
    void copySelectionFromLayout();
    void jumpToRow(int row);
    int streamPlayMode();
    // The row's record from the current library, else one made from its clip's own data.
    std::shared_ptr<tl::TrackMd> recordOfRow(const Row& row);
    std::shared_ptr<tl::TrackMd> recordFromClip(juce::int64 trackId);
    void updateDropRow(juce::Point<int> position);
    void endDrag();
    void moveSelectedRowsToDropRow();
    void openDroppedMix(const juce::String& description);
    void importDroppedFiles(const juce::StringArray& files);
    void showContextMenu(juce::Point<int> screenPosition);
    void runMenuItem(int item);
    std::vector<juce::int64> selectedTrackIds();

    int dropRow = -1;
    std::vector<Row> rows;
    MixSequencerComponent& sequencer;
    LibraryComponent& library;
    bool busy = false; // set while the list and the layout exchange a selection
    Owner owner;
    // The analyser, the stream and the layout signals the list follows.
    std::array<lite::signals::ScopedConnection, 7> connections;
};
