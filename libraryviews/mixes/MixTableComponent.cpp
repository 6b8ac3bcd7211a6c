/*
 * Shows a library view's mixes and turns the user's actions into calls on that view. The view owns
 * the data: a row is an index into its list of mix ids, and a cell's text comes from that mix's
 * record through describeMixCell. The table keeps no copy of the rows, so a change message only
 * has to make it read and paint them again. Deletion, from the key or the menu, goes through
 * deleteSelected.
 */
#include "libraryviews/mixes/MixTableComponent.h"

#include "app/VantrelleLookAndFeel.h"
#include "app/native/PopupMenuService.h"
#include "exchange/drag/DragDescriptions.h"
#include "exchange/mixexport/MixExportManager.h"
#include "foundation/dialogs/MessageBoxService.h"
#include "foundation/holders/VantrelleHolder.h"
#include "libraryviews/mixes/MixContextMenu.h"
#include "libraryviews/mixes/MixLibraryComponent.h"
#include "libraryviews/mixes/MixViewColumns.h"
#include "libraryviews/mixes/StoredMixExport.h"

#include <exception>

namespace
{
const juce::Colour openMixTextColour(0xffffffff);

// A missing export manager counts as no export running.
bool isExportRunning()
{
    auto* exporter = VantrelleHolder::getInstance()->getMixExportManager();
    return exporter != nullptr && exporter->isExporting();
}

// The saved state undoes the clipping on return, so the next cell is not cut. The text box is one
// pixel lower than the cell. GDI drawing needs the program's own look and feel; with another one
// JUCE draws the text.
void drawCellText(juce::Graphics& g, const MixCellText& cell, int width, int height)
{
    juce::Graphics::ScopedSaveState state(g);
    g.reduceClipRegion(0, 0, width, height);
    if (auto* look = dynamic_cast<VantrelleLookAndFeel*>(&juce::LookAndFeel::getDefaultLookAndFeel()))
        look->drawTextGdi(g, cell.text, 0.0f, 0.0f, float(width), float(height - 1), cell.justification, false);
    else
        g.drawText(cell.text, 0, 0, width, height - 1, juce::Justification(cell.justification), false);
}
} // namespace

MixTableComponent::MixTableComponent(MixLibraryComponent& library) : CustomTableListComponent("Mix"), library(library)
{
    // The columns must exist before a stored header state can be applied to them. Called from a
    // constructor, this runs this class's createColumns, not an override further down.
    createColumns();
    restoreHeaderState();
    library.addChangeListener(this);
    // The true also delivers clicks on the view's nested components, which is why mouseUp has to
    // sort out where a click landed.
    library.addMouseListener(this, true);
}

MixTableComponent::~MixTableComponent()
{
    library.removeMouseListener(this);
    library.removeChangeListener(this);
}

int MixTableComponent::getNumRows()
{
    return int(library.getRows().size());
}

// False for a row outside the list, so painting can ask about any row.
bool MixTableComponent::isOpenMixRow(int row)
{
    const auto& rows = library.getRows();
    return row >= 0 && size_t(row) < rows.size() && rows[size_t(row)] == library.getCurrentMixId();
}

void MixTableComponent::paintRowBackground(juce::Graphics& g, int row, int width, int height, bool selected)
{
    CustomTableListComponent::paintRowBackground(g, row, width, height, selected || isOpenMixRow(row));
}

void MixTableComponent::paintCell(juce::Graphics& g, int row, int columnId, int width, int height, bool selected)
{
    const auto& rows = library.getRows();
    // A row outside the list paints nothing, not even the base class's part.
    if (row < 0 || size_t(row) >= rows.size())
        return;
    const bool open = isOpenMixRow(row);
    CustomTableListComponent::paintCell(g, row, columnId, width, height, selected || open);
    // Set after the base class has painted, since that may choose a colour of its own; the text
    // below is drawn with the colour left in the context.
    if (open)
        g.setColour(openMixTextColour);
    drawCellText(g, describeMixCell(library.getMixRecord(rows[size_t(row)]), columnId), width, height);
}

// Only the computer library opens a mix this way; in other libraries a double click does nothing.
void MixTableComponent::cellDoubleClicked(int row, int, const juce::MouseEvent& e)
{
    const auto& rows = library.getRows();
    if (e.mods.isLeftButtonDown() && library.isComputerLibrary() && row >= 0 && size_t(row) < rows.size())
        library.openMix(rows[size_t(row)]);
}

void MixTableComponent::sortOrderChanged(int columnId, bool forwards)
{
    // The base column, id 1, stands for no mix column and cannot be sorted by.
    if (columnId < firstMixColumnId)
        return;
    library.setSort(mixColumnKind(columnId), forwards);
    updateContentAndRepaint();
}

int MixTableComponent::getColumnAutoSizeWidth(int)
{
    return 40;
}

void MixTableComponent::deleteKeyPressed(int)
{
    deleteSelected();
}

// The rows passed in are not used: the view supplies the ids of its selected mixes.
juce::var MixTableComponent::getDragSourceDescription(const juce::SparseSet<int>&)
{
    return makeIdDragDescription("mixs", &library.getRepository(), library.getSelectedMixIds());
}

void MixTableComponent::createColumns()
{
    // The base class adds its own column first, then the mix columns follow from id 2.
    CustomTableListComponent::createColumns();
    addMixColumns(getTableListBox().getHeader());
}

void MixTableComponent::changeListenerCallback(juce::ChangeBroadcaster*)
{
    updateContentAndRepaint();
}

// The ids are taken before the question, so exactly the mixes selected at that moment are deleted.
// The selection is cleared after Cancel and after a reported failure as well; only an empty
// selection returns early.
void MixTableComponent::deleteSelected()
{
    const auto ids = library.getSelectedMixIds();
    if (ids.empty())
        return;
    const bool one = ids.size() == 1;
    if (showNativeOkCancelBox(MessageBoxIcon::warning, juce::translate(one ? "remove_mix_title" : "remove_mixes_title"),
                              juce::translate(one ? "remove_mix_from_library_message"
                                                  : "remove_mixes_from_library_message")))
    {
        try
        {
            library.deleteMixes(ids);
        }
        catch (const std::exception&)
        {
            showNativeOkCancelBox(MessageBoxIcon::none, juce::translate("could_not_remove_mix_title"),
                                  juce::translate("could_not_remove_mix_message"));
        }
    }
    getTableListBox().deselectAllRows();
}

void MixTableComponent::mouseUp(const juce::MouseEvent& e)
{
    if (!e.mods.isRightButtonDown() || !library.isComputerLibrary())
        return;
    auto& header = getTableListBox().getHeader();
    // The header shows its own menu.
    if (e.eventComponent == &header || header.isParentOf(e.eventComponent))
        return;
    if (const int row = rowAt(e); row >= 0)
        showContextMenu(e, row);
}

// Rating, information and deletion work on the selected mixes, while the export takes the mix of
// the clicked row. A result that matches no item does nothing.
void MixTableComponent::showContextMenu(const juce::MouseEvent& e, int row)
{
    const auto screen = e.getScreenPosition();
    const int chosen = showNativePopupMenu(makeMixContextMenu(isExportRunning()), this, screen.x, screen.y);
    if (chosen >= MixMenuItem::firstRating && chosen <= MixMenuItem::lastRating)
    {
        // The rating is the distance from the first rating item: that item gives 0, the third one
        // after it gives 3.
        setMixRatings(library.getRepository(), library.getSelectedMixIds(), chosen - MixMenuItem::firstRating);
        library.refreshMixList();
    }
    else if (chosen == MixMenuItem::getInfo)
        library.editSelectedMixInfo();
    else if (chosen == MixMenuItem::exportMix)
    {
        if (auto* exporter = VantrelleHolder::getInstance()->getMixExportManager())
            exportStoredMix(library.getRepository(), library.getRows()[size_t(row)], *exporter);
    }
    else if (chosen == MixMenuItem::deleteFromLibrary)
        deleteSelected();
}
