/*
 * Lists the frame's tracks, cases and mixes with their counts and turns a click or selection into
 * a switch of the frame's tab. It listens to the three tabs for changes, but a change only asks
 * for a repaint: the figures are read from the repository while the count cells are painted.
 * Outside a device frame, a fourth row counts the unanalysed tracks.
 */
#include "libraryviews/info/LibraryInfoTableComponent.h"

#include "libraryviews/cases/CaseLibraryComponent.h"
#include "libraryviews/frames/LibraryComponent.h"
#include "libraryviews/info/InfoTablesLookAndFeel.h"
#include "libraryviews/info/MenuRefresh.h"
#include "libraryviews/mixes/MixLibraryComponent.h"
#include "libraryviews/tracks/TrackLibraryComponent.h"
#include "musicdb/repository/MusicRepository.h"

namespace
{
// The values index rowTitles, so their order must match makeRowTitles. The row that a device lacks
// comes last, which keeps the other numbers the same for both kinds.
enum Row
{
    tracksRow,
    casesRow,
    mixesRow,
    unanalysedRow
};
// Ids start at 1 because JUCE does not allow 0 as a column id.
enum Column
{
    marginColumn = 1,
    titleColumn,
    countColumn
};
// Without the resizable, draggable and sortable flags the user cannot rearrange the columns.
constexpr int visibleOnly = juce::TableHeaderComponent::visible;
} // namespace

LibraryInfoTableComponent::LibraryInfoTableComponent(LibraryComponent& owner, bool device)
    : CustomTableListComponent("EditorInfo"), owner(owner), device(device)
{
    InfoTablesLookAndFeel::applyTo(*this);
    createColumns();
    makeRowTitles();
    updateContentAndRepaint();
    // The tabs must exist by now, so the frame calls setTabs before it makes this table.
    for (auto* view : views())
        view->addChangeListener(this);
}

LibraryInfoTableComponent::~LibraryInfoTableComponent()
{
    // Reaches the tabs through owner, so the table has to be destroyed before them.
    for (auto* view : views())
        view->removeChangeListener(this);
    setLookAndFeel(nullptr);
}

juce::Array<juce::ChangeBroadcaster*> LibraryInfoTableComponent::views()
{
    return {owner.getTrackTab(), owner.getMixTab(), owner.getCaseTab()};
}

void LibraryInfoTableComponent::makeRowTitles()
{
    rowTitles = {juce::translate("info_window_tracks"), juce::translate("info_window_cases"),
                 juce::translate("info_window_mixes")};
    if (!device)
        rowTitles.add(juce::translate("info_window_not_analyzed"));
}

void LibraryInfoTableComponent::refreshCounts()
{
    auto& repository = owner.getTrackTab()->getRepository();
    // One lock spans the four reads, so the counts describe one state of the library. Otherwise a
    // write in between could put the track count and the analysed count out of step.
    const MusicRepository::ReadLock lock(repository);
    trackCount = repository.getTrackCount();
    analysedCount = repository.getAnalysedTrackCount();
    caseCount = repository.getCaseCount();
    mixCount = repository.getMixCount();
}

juce::int64 LibraryInfoTableComponent::getCount(int row) const
{
    switch (row)
    {
    case tracksRow:
        return trackCount;
    case casesRow:
        return caseCount;
    case mixesRow:
        return mixCount;
    case unanalysedRow:
        // With 120 tracks, 100 of them analysed, the row shows 20.
        return trackCount - analysedCount;
    default:
        return 0;
    }
}

int LibraryInfoTableComponent::getNumRows()
{
    return rowTitles.size();
}

void LibraryInfoTableComponent::paintRowBackground(juce::Graphics& g, int, int, int, bool selected)
{
    InfoTablesLookAndFeel::paintRow(g, *this, selected);
}

void LibraryInfoTableComponent::paintCell(juce::Graphics& g, int row, int columnId, int width, int height,
                                          bool selected)
{
    CustomTableListComponent::paintCell(g, row, columnId, width, height, selected);
    auto& look = InfoTablesLookAndFeel::get();
    if (columnId == titleColumn)
        look.drawCellText(g, rowTitles[row], width, height, juce::Justification::centredLeft);
    else if (columnId == countColumn)
    {
        // Reads the counts at each painted count cell, so the figure is current without a separate
        // update step.
        refreshCounts();
        look.drawCellText(g, juce::String(getCount(row)), width, height, juce::Justification::centredRight);
    }
}

void LibraryInfoTableComponent::cellClicked(int row, int, const juce::MouseEvent&)
{
    // A click on the row already selected need not change the selection, so it is passed on here.
    // Clicking the tracks row again thus clears the search once more.
    selectedRowsChanged(row);
}

void LibraryInfoTableComponent::selectedRowsChanged(int lastRowSelected)
{
    // A row of -1, with nothing selected, matches no case and only refreshes the menus.
    switch (lastRowSelected)
    {
    case tracksRow:
        owner.showTracks();
        break;
    case casesRow:
        owner.showCases();
        break;
    case mixesRow:
        owner.showMixes();
        break;
    case unanalysedRow:
        if (!device)
            owner.showUnanalysedTracks();
        break;
    default:
        break;
    }
    refreshMainMenus();
}

void LibraryInfoTableComponent::createColumns()
{
    auto& header = getTableListBox().getHeader();
    // Equal minimum and maximum widths fix the margin and the title. The count column's -1 means
    // no upper limit, so it takes up the spare width when the header stretches.
    header.addColumn({}, marginColumn, 10, 10, 10, visibleOnly);
    header.addColumn(juce::translate(device ? "drag_bar_device" : "drag_bar_editor"), titleColumn, 107, 107, 107,
                     visibleOnly);
    header.addColumn({}, countColumn, 38, 38, -1, visibleOnly);
    header.setStretchToFitActive(true);
}

void LibraryInfoTableComponent::rebuildColumns()
{
    // The old columns go first, because createColumns uses the ids 1 to 3 again.
    getTableListBox().getHeader().removeAllColumns();
    createColumns();
    // Row titles are kept as translated strings, so they too are made again.
    makeRowTitles();
    updateContentAndRepaint();
}

void LibraryInfoTableComponent::resized()
{
    CustomTableListComponent::resized();
    auto& header = getTableListBox().getHeader();
    header.setColumnWidth(titleColumn, getWidth() - 60);
    header.setColumnWidth(countColumn, 30);
}

void LibraryInfoTableComponent::changeListenerCallback(juce::ChangeBroadcaster*)
{
    // No counts are fetched here; the repaint leads to paintCell, which reads them.
    updateContentAndRepaint();
}
