/*
 * Shows the cases of a library as table rows and turns clicks, keys and menu choices on them into
 * calls on that library. The table keeps no copy of the cases: row count, ids, records and the
 * open case are read from the library on every call, so a change message only has to update and
 * repaint. Rows become case ids in caseIdOfRow and column ids become case columns in
 * caseColumnKind, and both answer -1 for something that isn't there.
 */
#include "libraryviews/cases/CaseTableComponent.h"

#include "app/native/PopupMenuService.h"
#include "exchange/drag/DragDescriptions.h"
#include "foundation/dialogs/MessageBoxService.h"
#include "foundation/holders/IVantrelleComponent.h"
#include "foundation/holders/VantrelleHolder.h"
#include "libraryviews/cases/CaseLibraryComponent.h"
#include "libraryviews/cases/CaseViewColumns.h"
#include "libraryviews/tracks/TrackCellPainter.h"

namespace
{
const juce::Colour tableText(0xffababab);
const juce::Colour currentCaseText(0xffffffff);

namespace MenuItem
{
constexpr int firstRating = 1; // items 1 to 6 rate 0 to 5
constexpr int lastRating = 6;
constexpr int getInfo = 7;
constexpr int deleteFromLibrary = 10;
} // namespace MenuItem

// The item ids start at 1 because JUCE keeps 0 for a menu dismissed without a choice. Item 1
// therefore reads "0" and item 6 reads "5".
juce::PopupMenu makeCaseContextMenu()
{
    juce::PopupMenu ratings;
    for (int item = MenuItem::firstRating; item <= MenuItem::lastRating; ++item)
        ratings.addItem(item, juce::String(item - MenuItem::firstRating));
    juce::PopupMenu menu;
    menu.addSubMenu(juce::translate("case_rating"), ratings);
    menu.addItem(MenuItem::getInfo, juce::translate("get_info"));
    menu.addSeparator();
    menu.addItem(MenuItem::deleteFromLibrary, juce::translate("delete_from_library"));
    return menu;
}
} // namespace

CaseTableComponent::CaseTableComponent(CaseLibraryComponent& library) : CustomTableListComponent("Case"), library(library)
{
    library.addChangeListener(this);
    // The true also brings events from nested children, so mouseUp hears clicks on rows and cells,
    // not just on the tab's own background.
    library.addMouseListener(this, true);
    // Called here because a virtual call made in the base class's constructor would not reach this
    // override.
    createColumns();
    restoreHeaderState();
}

CaseTableComponent::~CaseTableComponent()
{
    // Both registrations hold plain pointers to this table, so they must go before it does.
    library.removeMouseListener(this);
    library.removeChangeListener(this);
}

void CaseTableComponent::deleteSelectedCases()
{
    // Taken before the question, so what gets deleted is the selection the user was asked about.
    const auto ids = library.getSelectedCaseIds();
    const bool one = ids.size() == 1;
    if (!showNativeOkCancelBox(MessageBoxIcon::question,
                               juce::translate(one ? "remove_case_title" : "remove_cases_title"),
                               juce::translate(one ? "remove_case_from_library_message"
                                                   : "remove_cases_from_library_message")))
        return;
    try
    {
        library.deleteCases(ids);
    }
    catch (...)
    {
        showNativeOkCancelBox(MessageBoxIcon::none, juce::translate("could_not_remove_case_title"),
                              juce::translate("could_not_remove_case_message"));
    }
    // Reached after a failed deletion too; only Cancel keeps the selection.
    getTableListBox().deselectAllRows();
}

void CaseTableComponent::createColumns()
{
    CustomTableListComponent::createColumns();
    addCaseColumns(getTableListBox().getHeader());
}

int CaseTableComponent::getNumRows()
{
    return int(library.getCaseIds().size());
}

// Gives -1 for a row outside the list, which callers test before they use the id.
juce::int64 CaseTableComponent::caseIdOfRow(int row)
{
    const auto& ids = library.getCaseIds();
    return row >= 0 && row < int(ids.size()) ? ids[size_t(row)] : -1;
}

void CaseTableComponent::paintRowBackground(juce::Graphics& g, int row, int width, int height, bool selected)
{
    // The second test matters when no case is open: a row without a case also yields -1, and the
    // two would match.
    const bool current = caseIdOfRow(row) == library.getCurrentCaseId() && library.getCurrentCaseId() != -1;
    CustomTableListComponent::paintRowBackground(g, row, width, height, selected || current);
}

void CaseTableComponent::paintCell(juce::Graphics& g, int row, int columnId, int width, int height, bool selected)
{
    const auto caseId = caseIdOfRow(row);
    if (caseId < 0)
        return;
    // The base class paints first so that the text lands on top.
    CustomTableListComponent::paintCell(g, row, columnId, width, height, selected);
    const auto cell = describeCaseCell(library.getCaseRecord(caseId), columnId);
    const auto colour = caseId == library.getCurrentCaseId() ? currentCaseText : tableText;
    drawTableCellText(g, cell.text, colour, cell.justification, width, height);
}

void CaseTableComponent::cellDoubleClicked(int row, int, const juce::MouseEvent& e)
{
    // Rows that have no case are left out, so openCase is never handed -1.
    if (e.mods.isLeftButtonDown() && library.isComputerLibrary() && caseIdOfRow(row) >= 0)
        library.openCase(caseIdOfRow(row));
}

void CaseTableComponent::sortOrderChanged(int columnId, bool forwards)
{
    const auto column = caseColumnKind(columnId);
    // Columns that aren't case columns leave the library's sort as it was.
    if (column >= 0)
        library.setSort(column, forwards);
}

int CaseTableComponent::getColumnAutoSizeWidth(int columnId)
{
    return caseColumnKind(columnId) == CaseColumn::genre ? 100 : 40;
}

void CaseTableComponent::selectedRowsChanged(int)
{
    if (auto* window = VantrelleHolder::getVantrelleComponent())
        window->menuItemsChanged();
}

void CaseTableComponent::deleteKeyPressed(int)
{
    deleteSelectedCases();
}

// The rows passed in are ignored; the library's own selection supplies the ids.
juce::var CaseTableComponent::getDragSourceDescription(const juce::SparseSet<int>&)
{
    return makeIdDragDescription("cases", &library.getRepository(), library.getSelectedCaseIds());
}

void CaseTableComponent::changeListenerCallback(juce::ChangeBroadcaster*)
{
    updateContentAndRepaint();
}

void CaseTableComponent::mouseUp(const juce::MouseEvent& e)
{
    // In a JUCE mouseUp the modifiers still include the button being released, so this test works.
    if (e.mods.isRightButtonDown() && library.isComputerLibrary())
        showContextMenu(e);
}

void CaseTableComponent::showContextMenu(const juce::MouseEvent& e)
{
    auto& listBox = getTableListBox();
    auto& header = listBox.getHeader();
    // The header shows its own menu.
    if (e.eventComponent == &header || header.isParentOf(e.eventComponent))
        return;
    // The event is relative to whichever child was clicked, so it is converted before the row
    // lookup, which is negative outside the rows.
    const auto at = e.getEventRelativeTo(&listBox).getPosition();
    if (listBox.getRowContainingPosition(at.x, at.y) < 0)
        return;
    const auto screen = e.getScreenPosition();
    const int chosen = showNativePopupMenu(makeCaseContextMenu(), &library, screen.x, screen.y);
    // Takes the item offset off again: item 4 rates 3. A dismissed menu matches no branch.
    if (chosen >= MenuItem::firstRating && chosen <= MenuItem::lastRating)
        library.rateCases(library.getSelectedCaseIds(), chosen - MenuItem::firstRating);
    else if (chosen == MenuItem::getInfo)
        library.editSelectedCaseInfo();
    else if (chosen == MenuItem::deleteFromLibrary)
        deleteSelectedCases();
}
