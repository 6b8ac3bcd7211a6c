#pragma once

#include "libraryviews/info/EditableCellTableComponent.h"

#include <vector>

class BaseLibraryComponent;
class MusicRepository;

// The common form of the mix and case info tables: every mix or case of the computer library by
// name, one column wide, sorted by name. Selecting a row opens its mix or case, a slow second click
// renames it in place, the Delete key deletes it after asking, a drag carries the selected ids, and
// drops go to the library view as if they fell on it. After each change message of the view the row
// of its open item is selected again (none without one). Message thread.
class NamedItemInfoTableComponent : public EditableCellTableComponent,
                                    public juce::DragAndDropTarget,
                                    public juce::ChangeListener
{
public:
    // The kind's texts: the column title, the drag description's root, and the box texts of a
    // deletion (one row, several rows, a failure).
    struct Texts
    {
        const char* title;
        const char* dragKind;
        const char* removeOneTitle;
        const char* removeManyTitle;
        const char* removeOneMessage;
        const char* removeManyMessage;
        const char* couldNotRemoveTitle;
        const char* couldNotRemoveMessage;
    };

    // Listens to view's change messages; view outlives the table. The subclass loads the ids.
    NamedItemInfoTableComponent(const juce::String& name, BaseLibraryComponent& view,
                                juce::ChangeBroadcaster& viewChanges, juce::DragAndDropTarget& viewDrops,
                                const Texts& texts);
    ~NamedItemInfoTableComponent() override;

    const std::vector<juce::int64>& getIds() const { return ids; }
    // The id of the row, or -1 outside the rows.
    juce::int64 idOfRow(int row) const;
    // Asks, then deletes the selected items; a failure is shown. The selection ends empty.
    void deleteSelected();

    int getNumRows() override;
    void paintRowBackground(juce::Graphics& g, int row, int width, int height, bool selected) override;
    void paintCell(juce::Graphics& g, int row, int columnId, int width, int height, bool selected) override;
    void selectedRowsChanged(int lastRowSelected) override;
    void deleteKeyPressed(int lastRowSelected) override;
    juce::var getDragSourceDescription(const juce::SparseSet<int>& rows) override;
    void createColumns() override;
    void rebuildColumns() override;
    void resized() override;
    juce::String getCellText(int row) override;

    void changeListenerCallback(juce::ChangeBroadcaster* source) override;

    bool isInterestedInDragSource(const SourceDetails& details) override;
    void itemDragEnter(const SourceDetails& details) override;
    void itemDragMove(const SourceDetails&) override {}
    void itemDragExit(const SourceDetails& details) override;
    void itemDropped(const SourceDetails& details) override;
    bool shouldDrawDragImageWhenOver() override { return true; }

protected:
    // The ids of every item, sorted by name.
    virtual std::vector<juce::int64> queryIds() = 0;
    // The item the view has open, or -1.
    virtual juce::int64 getCurrentId() = 0;
    virtual void openItem(juce::int64 id) = 0;
    virtual juce::String getItemName(juce::int64 id) = 0;
    // Throws what the library throws.
    virtual void deleteItems(const std::vector<juce::int64>& itemIds) = 0;

    void reloadIds();
    MusicRepository& getRepository();

private:
    std::vector<juce::int64> selectedIds();
    void selectCurrentItemRow();

    BaseLibraryComponent& view;
    juce::ChangeBroadcaster& viewChanges;
    juce::DragAndDropTarget& viewDrops;
    const Texts& texts;
    std::vector<juce::int64> ids;
};
