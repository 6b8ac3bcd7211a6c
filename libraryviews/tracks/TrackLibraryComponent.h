#pragma once

#include "foundation/async/AsyncUpdaterHandler.h"
#include "foundation/holders/ITrackLibraryComponent.h"
#include "libraryviews/BaseLibraryComponent.h"
#include "libraryviews/tracks/TrackPlayOrder.h"
#include "mixmodel/editor/PlayerViewController.h"
#include "musicdb/records/TrackFilter.h"
#include "musicdb/records/TrackMd.h"
#include "musicdb/repository/MusicRepository.h"

#include <functional>
#include <memory>
#include <mutex>

class TrackTableComponent;
class DiscIdDictionary;
struct TrackResultInbox;

// The track tab of a library frame: which tracks of its library are listed and in which order (the
// query with a sort column and direction, a search text, a filter of clicked values and the
// availability rule), and the player's source of tracks in list or shuffled order. Message thread,
// except the re-sorting query of AsyncTrackUpdator on the worker pool.
class TrackLibraryComponent : public BaseLibraryComponent,
                              public juce::ChangeBroadcaster,
                              public juce::ChangeListener,
                              public juce::FileDragAndDropTarget,
                              public PlayerViewController,
                              public juce::DragAndDropTarget,
                              public juce::AsyncUpdater,
                              public virtual ITrackLibraryComponent
{
public:
    // What a query is made of, copied for a query that runs on another thread.
    struct QueryState
    {
        int sortColumn = 2;
        bool sortDescending = false;
        juce::String searchText;
        TrackFilter filter;
    };

    TrackLibraryComponent(MusicRepository& repository, DiscIdDictionary& volumes);
    ~TrackLibraryComponent() override;

    // The view's table name ("Track" or "Device"); the subclass makes its table with it.
    void createTable(const juce::String& tableName);
    CustomTableListComponent* getTable() override;
    TrackTableComponent* getTrackTable() { return table.get(); }

    // Queries and refreshes.
    std::vector<juce::int64> runQuery();
    // The query of state on the library; a filter whose values empty the list without search text
    // is cleared in state (filterCleared) and the query runs again. Any thread.
    static std::vector<juce::int64> runQuery(MusicRepository& repository, QueryState& state, bool& filterCleared);
    // The query of state: its sort keys and directions, search text and filter (valid while state is).
    static TrackQuery makeTrackQuery(const QueryState& state);
    void requery();
    void refreshList();
    void refresh() override;
    // Installs a new list and brings the play order in step (TrackPlayOrder::apply).
    virtual void applyTrackList(std::vector<juce::int64> ids);
    void removeTracksFromLists(const std::vector<juce::int64>& ids);
    std::shared_ptr<tl::TrackMd> getTrack(const MusicRepository::AnyLock& lock, juce::int64 trackId);
    void setSearchText(const juce::String& text) override;
    juce::String getSearchText() const { return query.searchText; }
    void clearSearch() override;
    void showUnanalysedTracks();
    bool isShowingUnanalysedOnly() const { return unanalysedOnly; }
    void clearFilter();
    void pruneFilterValues();
    void libraryChanged();
    // The sort column (a tracks column code) and direction; requeries.
    void setSort(int sortColumn, bool descending);
    int getSortColumn() const { return query.sortColumn; }
    bool isSortDescending() const { return query.sortDescending; }
    TrackFilter& getFilter() { return query.filter; }
    const QueryState& getQueryState() const { return query; }
    // Copies of the listed ids and of the play order, under the list lock.
    std::vector<juce::int64> getRows();
    std::vector<juce::int64> getPlayOrder();
    int getRowCount();
    // The track of a row, or -1.
    juce::int64 getRowTrackId(int row);

    // Availability of tracks on unmounted volumes and of unreadable or missing files.
    virtual bool isShowingUnavailableTracks();
    virtual void setShowingUnavailableTracks(bool showing);
    virtual void saveSettings() = 0;
    virtual void loadSettings() = 0;

    // Analysis progress: re-sorts through the worker pool when the sort column is one that analysis
    // changes, else repaints.
    void analyzerQueueChanged();
    void discIdsChanged();

    // Selection and files.
    // A selection, no track files waiting for deletion, and no synchronisation with a connected device.
    bool canDelete() override;
    std::vector<juce::int64> getSelectedTrackIds() override;
    bool hasSelection() override;
    void selectAll() override;
    void deselectAll() override;
    void showTrack(juce::int64 trackId) override;
    // Whether the table offers drag descriptions of its selected tracks (on at first).
    void setDragEnabled(bool enabled);
    void revealSelectedTrackFile() override;
    // The metadata dialog over the selected tracks, stepping through the list; OK refreshes the view.
    void editSelectedTracksInfo() override;
    ITrackAnalyzerQueue* getTrackAnalyzerQueue() override { return nullptr; }

    // The player's source.
    bool containsCurrentTrack() override;
    bool playPrevious() override;
    bool playNext() override;
    void controllerReplaced() override;
    void setShuffle(bool on) override;
    juce::int64 getCurrentTrackId() override { return currentTrackId; }
    bool playTrack(juce::int64 trackId, bool start);

    // Dropped files: only the computer view imports them. While files hover over the view the
    // table shows its drag highlight, keeping its selection.
    bool isInterestedInFileDrag(const juce::StringArray& files) override;
    void fileDragEnter(const juce::StringArray& files, int x, int y) override;
    void fileDragExit(const juce::StringArray& files) override;
    void filesDropped(const juce::StringArray& files, int x, int y) override;
    // Drag descriptions from the other library.
    bool isInterestedInDragSource(const SourceDetails& details) override;
    void itemDragEnter(const SourceDetails& details) override;
    void itemDragExit(const SourceDetails& details) override;
    void itemDropped(const SourceDetails& details) override;

    // The library frame's hand-over of mix and case descriptions to its mix and case tabs.
    void setFrameDropHandler(std::function<void(const juce::String& description)> handler);

    void changeListenerCallback(juce::ChangeBroadcaster* source) override;

protected:
    // Which descriptions the view accepts; the drop itself is the subclass's.
    virtual bool acceptsDescription(const juce::String& description) = 0;
    // The base hands the description to the frame.
    virtual void dropDescription(const juce::String& description);
    virtual bool isImportRunning() { return false; }
    void setAvailabilityRule();
    void setDragHighlight(bool on);
    // The shared flag of the base and the device view, which starts hidden and is not kept.
    bool showUnavailable = false;
    DiscIdDictionary& volumes;
    QueryState query;
    juce::String lastDirectory;

private:
    void handleAsyncUpdate() override;
    void repaintTable();
    // The file-drag highlight on or off, with the table's stored selection re-applied in place.
    void setFileDragHighlight(bool on);
    // The newest re-sorting result waiting in the inbox, installed; the older ones are dropped.
    void applyNewestResult();

    std::unique_ptr<TrackTableComponent> table;
    std::function<void(const juce::String&)> frameDropHandler;
    std::mutex listLock;
    TrackPlayOrder playOrder;
    juce::int64 currentTrackId = -1;
    bool unanalysedOnly = false;
    AsyncUpdaterHandler resultHandler;
    std::shared_ptr<TrackResultInbox> inbox; // shared with the re-sorting jobs, which may outlive the view
};
