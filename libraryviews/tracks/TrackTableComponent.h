#pragma once

#include "app/tables/CustomTableListComponent.h"
#include "musicdb/records/TrackFilter.h"
#include "musicdb/records/TrackMd.h"

#include <map>
#include <memory>
#include <vector>

class TrackLibraryComponent;

// The table of a track library view ("Track" for the computer, "Device" for the device): one row per
// listed track, and all direct work with tracks: selection kept as track ids, sorting by a header
// click, filtering by clicking a value (Ctrl collects values until it is released), type-ahead in the
// column last clicked, double click and Return to play, the context menu (computer only), drag
// descriptions and the Delete key. Cells paint from a cache of the records of the rows on screen,
// refilled with one query whenever the rows or the view move; painting never queries. Message thread.
class TrackTableComponent : public CustomTableListComponent, private juce::Timer, private juce::KeyListener
{
public:
    // Registers as mouse and key listener of the library view, which outlives the table.
    TrackTableComponent(const juce::String& name, TrackLibraryComponent& library);
    ~TrackTableComponent() override;

    // The selection as track ids in row order; it survives re-sorting and refiltering.
    const std::vector<juce::int64>& getSelectedIds() const { return selectedIds; }
    void setSelectedIds(std::vector<juce::int64> ids) { selectedIds = std::move(ids); }
    // Selects the listed rows of the selected ids (unlisted ids are skipped). With scroll, the first
    // selected row is brought into view; given rowsAbove and rowsBelow (not -1) the rows that far
    // above and below it are too, which keeps it at its place on screen.
    virtual void selectTracks(bool scroll, int rowsAbove, int rowsBelow);
    // Deletion of the selected tracks (the Delete key and the menu's last item), when the library
    // allows it: asks the user, removes the rows (every row of the library as one when all are
    // selected) and the open mix's blocks of them, updates the view, and on the computer library
    // sends their audio files to the trash when the user asked for it and the removal succeeded.
    // TrackDeletion.cpp.
    virtual void deleteSelectedTracks();
    // The current track plays in the player with this library as its source.
    bool isPlayingNow(juce::int64 trackId);
    void setDragEnabled(bool enabled) { dragEnabled = enabled; }
    // The library's filter with the values collected by Ctrl-clicks added; its values paint magenta.
    const TrackFilter& getEffectiveFilter() const { return effectiveFilter; }
    void rebuildEffectiveFilter();
    // Empties the record cache and loads the records of the rows on screen (and one more).
    void refillVisibleRows();
    size_t getCachedRecordCount() const { return recordCache.size(); }

    // The list box's model.
    int getNumRows() override;
    void paintCell(juce::Graphics& g, int row, int columnId, int width, int height, bool selected) override;
    void cellClicked(int row, int columnId, const juce::MouseEvent& e) override;
    void cellDoubleClicked(int row, int columnId, const juce::MouseEvent& e) override;
    void sortOrderChanged(int columnId, bool forwards) override;
    int getColumnAutoSizeWidth(int columnId) override;
    void selectedRowsChanged(int lastRowSelected) override;
    void deleteKeyPressed(int lastRowSelected) override;
    void returnKeyPressed(int lastRowSelected) override;
    void listWasScrolled() override;
    juce::var getDragSourceDescription(const juce::SparseSet<int>& rows) override;

    // The table's own columns and refresh.
    void createColumns() override;
    void updateContentAndRepaint() override;

    // Events of the whole library view.
    void mouseMove(const juce::MouseEvent& e) override;
    void mouseExit(const juce::MouseEvent& e) override;
    void mouseDown(const juce::MouseEvent& e) override;
    void mouseUp(const juce::MouseEvent& e) override;
    void modifierKeysChanged(const juce::ModifierKeys& modifiers) override;
    void focusOfChildComponentChanged(FocusChangeType cause) override;
    using juce::Component::keyPressed;
    // Type-ahead; Ctrl-keys and the space bar outside a typing run go on to the window's commands.
    bool keyPressed(const juce::KeyPress& key, juce::Component* origin) override;

private:
    void timerCallback() override;
    bool isComputerLibrary();
    // The list box's column id under x of e, horizontal scroll included; 0 when none.
    int columnAt(const juce::MouseEvent& e);
    bool clickHitsText(const tl::TrackMd& record, int columnId, int x);
    void toggleFilterValue(int row, int columnId, const juce::MouseEvent& e);
    void applyPendingFilter();
    void showContextMenu(const juce::MouseEvent& e);
    void runMenuItem(int itemId, const std::vector<juce::int64>& ids);
    // The track ids of the list box's selected rows, in row order.
    std::vector<juce::int64> idsOfSelectedRows();
    // Asks for missing files (opening each as a clip) and plays the first id when all were found.
    void playFirstOf(std::vector<juce::int64> ids);
    void pausePlayer();
    void searchTypedText();

    TrackLibraryComponent& library;
    bool dragEnabled = true;
    std::vector<juce::int64> selectedIds;
    std::map<juce::int64, std::shared_ptr<tl::TrackMd>> recordCache;
    int hoveredColumn = 0;
    int hoveredRow = -1;
    int pressedColumn = -1;
    bool ctrlHeld = false;
    juce::String typedText;
    TrackFilter pendingFilter;
    TrackFilter effectiveFilter;
};
