/*
 * Keeps a vector of ids in row order and draws, opens, drags and deletes through it. idOfRow turns
 * a row into an id, and the subclass's virtual methods do the work on that id. A change message
 * from the view reloads the ids and moves the selection to the open item, while a selection change
 * opens the item of its row. The constructor leaves the ids empty, so the subclass has to load
 * them.
 */
#include "libraryviews/info/NamedItemInfoTableComponent.h"

#include "exchange/drag/DragDescriptions.h"
#include "foundation/dialogs/MessageBoxService.h"
#include "libraryviews/BaseLibraryComponent.h"
#include "libraryviews/info/InfoTablesLookAndFeel.h"
#include "libraryviews/info/MenuRefresh.h"
#include "musicdb/holders/RepositoryHolder.h"

#include <exception>

namespace
{
constexpr int markColumnId = 2, nameColumnId = 3;
constexpr int visibleOnly = juce::TableHeaderComponent::visible;
} // namespace

NamedItemInfoTableComponent::NamedItemInfoTableComponent(const juce::String& name, BaseLibraryComponent& view,
                                                         juce::ChangeBroadcaster& viewChanges,
                                                         juce::DragAndDropTarget& viewDrops, const Texts& texts)
    : EditableCellTableComponent(name), view(view), viewChanges(viewChanges), viewDrops(viewDrops), texts(texts)
{
    InfoTablesLookAndFeel::applyTo(*this);
    // During construction this runs the createColumns of this class, even if a subclass overrides
    // it. The columns are added first so that the restored header state has columns to apply to.
    createColumns();
    restoreHeaderState();
    viewChanges.addChangeListener(this);
}

NamedItemInfoTableComponent::~NamedItemInfoTableComponent()
{
    // The view outlives the table and would otherwise go on calling a destroyed listener.
    viewChanges.removeChangeListener(this);
    setLookAndFeel(nullptr);
}

juce::int64 NamedItemInfoTableComponent::idOfRow(int row) const
{
    // With three ids, rows 0 to 2 give an id, while rows 3 and -1 both give -1, which the callers
    // read as no item.
    return row >= 0 && size_t(row) < ids.size() ? ids[size_t(row)] : -1;
}

MusicRepository& NamedItemInfoTableComponent::getRepository()
{
    return view.getRepository();
}

void NamedItemInfoTableComponent::reloadIds()
{
    ids = queryIds();
}

int NamedItemInfoTableComponent::getNumRows()
{
    return int(ids.size());
}

void NamedItemInfoTableComponent::paintRowBackground(juce::Graphics& g, int, int, int, bool selected)
{
    InfoTablesLookAndFeel::paintRow(g, *this, selected);
}

void NamedItemInfoTableComponent::paintCell(juce::Graphics& g, int row, int columnId, int width, int height,
                                            bool selected)
{
    CustomTableListComponent::paintCell(g, row, columnId, width, height, selected);
    if (columnId == nameColumnId && idOfRow(row) >= 0)
        InfoTablesLookAndFeel::get().drawCellText(g, getCellText(row), width, height,
                                                  juce::Justification::centredLeft);
}

juce::String NamedItemInfoTableComponent::getCellText(int row)
{
    const auto id = idOfRow(row);
    return id >= 0 ? getItemName(id) : juce::String();
}

void NamedItemInfoTableComponent::selectedRowsChanged(int lastRowSelected)
{
    dropEdit();
    // Clearing the selection passes row -1, which has no id: nothing opens, but the menus are
    // still refreshed. The repository comparison limits opening to the computer's library.
    if (const auto id = idOfRow(lastRowSelected);
        id >= 0 && &getRepository() == RepositoryHolder::getComputerRepository())
        openItem(id);
    refreshMainMenus();
}

void NamedItemInfoTableComponent::deleteKeyPressed(int)
{
    // The row passed in is ignored, as the key acts on the whole selection.
    deleteSelected();
}

std::vector<juce::int64> NamedItemInfoTableComponent::selectedIds()
{
    // Ids are collected instead of rows, so a list reloaded during a deletion cannot change which
    // items are meant.
    std::vector<juce::int64> selected;
    const auto rows = getTableListBox().getSelectedRows();
    for (int i = 0; i < rows.size(); ++i)
        if (const auto id = idOfRow(rows[i]); id >= 0)
            selected.push_back(id);
    return selected;
}

void NamedItemInfoTableComponent::deleteSelected()
{
    const bool one = getTableListBox().getNumSelectedRows() == 1;
    if (showNativeOkCancelBox(MessageBoxIcon::none,
                              juce::translate(one ? texts.removeOneTitle : texts.removeManyTitle),
                              juce::translate(one ? texts.removeOneMessage : texts.removeManyMessage)))
    {
        // A std::exception from deleteItems ends here in a box, so the deselection below runs
        // after success, failure and a cancelled question alike.
        try
        {
            deleteItems(selectedIds());
        }
        catch (const std::exception&)
        {
            showNativeOkCancelBox(MessageBoxIcon::none, juce::translate(texts.couldNotRemoveTitle),
                                  juce::translate(texts.couldNotRemoveMessage));
        }
    }
    getTableListBox().deselectAllRows();
}

juce::var NamedItemInfoTableComponent::getDragSourceDescription(const juce::SparseSet<int>&)
{
    // The ids come from the list box's own selection, not from the set passed in. The repository
    // goes with them because an id has meaning only within its own library.
    return makeIdDragDescription(texts.dragKind, &getRepository(), selectedIds());
}

void NamedItemInfoTableComponent::createColumns()
{
    auto& header = getTableListBox().getHeader();
    header.addColumn({}, markColumnId, 10, 10, 10, visibleOnly);
    header.addColumn(juce::translate(texts.title), nameColumnId, 140, 140, 140, visibleOnly);
    header.setStretchToFitActive(true);
}

void NamedItemInfoTableComponent::rebuildColumns()
{
    // Column ids must be unique within a JUCE header, so the old columns go before createColumns
    // adds the same ids again.
    getTableListBox().getHeader().removeAllColumns();
    createColumns();
}

void NamedItemInfoTableComponent::resized()
{
    CustomTableListComponent::resized();
    // A table 200 wide asks for a name column of 170.
    getTableListBox().getHeader().setColumnWidth(nameColumnId, getWidth() - 30);
}

void NamedItemInfoTableComponent::changeListenerCallback(juce::ChangeBroadcaster*)
{
    // The order matters: the ids are reloaded, then the list box is updated, and only then is a
    // row selected, because JUCE's selectRow ignores rows beyond the count it last learned.
    reloadIds();
    updateContentAndRepaint();
    selectCurrentItemRow();
    updateContentAndRepaint();
}

void NamedItemInfoTableComponent::selectCurrentItemRow()
{
    auto& listBox = getTableListBox();
    const auto current = getCurrentId();
    // With ids 7, 4, 9 and item 4 open, row 1 is selected. A current id of -1 matches no row and
    // falls through to the deselection.
    for (size_t row = 0; row < ids.size(); ++row)
        if (ids[row] == current)
        {
            // The list may scroll to the row, and other rows are deselected. A newly selected row
            // also reaches selectedRowsChanged, which calls openItem with the id that is already
            // open.
            listBox.selectRow(int(row), false, true);
            return;
        }
    listBox.deselectAllRows();
}

bool NamedItemInfoTableComponent::isInterestedInDragSource(const SourceDetails& details)
{
    // The details are handed on unchanged, so their position stays relative to this table, the
    // target JUCE asked.
    return viewDrops.isInterestedInDragSource(details);
}

void NamedItemInfoTableComponent::itemDragEnter(const SourceDetails& details)
{
    viewDrops.itemDragEnter(details);
}

void NamedItemInfoTableComponent::itemDragExit(const SourceDetails& details)
{
    viewDrops.itemDragExit(details);
}

void NamedItemInfoTableComponent::itemDropped(const SourceDetails& details)
{
    viewDrops.itemDropped(details);
}
