/*
 * Holds a table list box, acts as its model and keeps its column layout in the user settings under
 * a key built from the table's name. The model here has no rows, one small column and cells
 * without text. The constructor adds no columns; they come from createColumns. The layout is
 * stored when the columns are rebuilt and when the table is destroyed.
 */
#include "app/tables/CustomTableListComponent.h"

#include "app/lookandfeel/Shades.h"
#include "foundation/settings/SettingsKeys.h"
#include "foundation/settings/UserSettings.h"

namespace
{
constexpr int headerHeight = 19, rowHeight = 17;
const juce::Colour evenRow(0xff262626), oddRow(0xff222222), selectedRow(0xff383838);
const juce::Colour cellTextColour(0xffababab);

void setRowColours(XTableListBox& box)
{
    box.setColour(XTableListBox::evenRowColourId, evenRow);
    box.setColour(XTableListBox::oddRowColourId, oddRow);
    box.setColour(XTableListBox::evenRowFocusedColourId, evenRow.brighter(0.1f));
    box.setColour(XTableListBox::oddRowFocusedColourId, oddRow.brighter(0.09f));
    box.setColour(XTableListBox::selectedRowFocusedColourId, selectedRow.brighter(0.11f));
    box.setColour(XTableListBox::selectedRowColourId, selectedRow);
}
} // namespace

CustomTableListComponent::CustomTableListComponent(const juce::String& name)
    : tableName(name), listBox("demo table", this)
{
    addAndMakeVisible(listBox);
    listBox.setMultipleSelectionEnabled(true);
    listBox.setOutlineThickness(0);
    listBox.setColour(juce::ListBox::outlineColourId, juce::Colours::black);
    listBox.setHeaderHeight(headerHeight);
    listBox.setRowHeight(rowHeight);
    setRowColours(listBox);
    // Last: the background colour decides whether the list box is opaque.
    listBox.setColour(juce::ListBox::backgroundColourId, juce::Colours::transparentBlack);
}

CustomTableListComponent::~CustomTableListComponent()
{
    saveHeaderState();
}

int CustomTableListComponent::getNumRows()
{
    return 0;
}

void CustomTableListComponent::updateContentAndRepaint()
{
    // updateContent takes up a changed number of rows; the repaint also redraws rows whose data
    // changed while their number stayed the same.
    listBox.updateContent();
    listBox.repaint();
}

bool CustomTableListComponent::hasSelection()
{
    return listBox.getNumSelectedRows() > 0;
}

void CustomTableListComponent::rebuildColumns()
{
    // The order matters: the user's widths and column order are gone once the columns are removed,
    // and a saved layout can only be applied to columns that exist.
    saveHeaderState();
    listBox.getHeader().removeAllColumns();
    createColumns();
    restoreHeaderState();
}

void CustomTableListComponent::createColumns()
{
    // 47 pixels is both the starting and the least width, 65 the greatest.
    listBox.getHeader().addColumn({}, 1, 47, 47, 65, juce::TableHeaderComponent::visible);
}

void CustomTableListComponent::saveHeaderState()
{
    settings::getUserSettings().setValue(settingsKey(), listBox.getHeader().toString());
}

void CustomTableListComponent::restoreHeaderState()
{
    if (const auto saved = settings::getUserSettings().getValue(settingsKey()); saved.isNotEmpty())
        listBox.getHeader().restoreFromString(saved);
}

void CustomTableListComponent::paintRowBackground(juce::Graphics& g, int row, int, int, bool selected)
{
    g.fillAll(listBox.rowColour(row, selected));
}

void CustomTableListComponent::paintCell(juce::Graphics& g, int, int, int, int, bool)
{
    // Only prepares the font and colour; no text is drawn here.
    g.setFont(juce::Font(getDefaultFontHeight(), juce::Font::plain));
    g.setColour(cellTextColour);
}

void CustomTableListComponent::resized()
{
    listBox.setBounds(getLocalBounds());
}

juce::String CustomTableListComponent::settingsKey() const
{
    return tableName + settings::keys::tableHeaderSuffix;
}

int CustomTableListComponent::rowAt(const juce::MouseEvent& e)
{
    auto* viewport = listBox.getViewport();
    const auto at = e.getEventRelativeTo(viewport).getPosition();
    // A point outside the visible area would still divide into some row number, and a row height
    // of 0 could not divide at all.
    if (!viewport->getLocalBounds().contains(at) || listBox.getRowHeight() <= 0)
        return -1;
    // Scrolled down by 170 with the pointer at 20, 190 / 17 gives row 11. With 11 rows or fewer
    // that is the blank space below the last one, so the result is -1.
    const int row = (viewport->getViewPositionY() + at.y) / listBox.getRowHeight();
    return row < getNumRows() ? row : -1;
}

int CustomTableListComponent::rowUnderMenuClick(const juce::MouseEvent& e)
{
    auto& header = listBox.getHeader();
    // The header is not its own parent, so it is tested apart from its children; both are ruled
    // out before the position is turned into a row.
    if (e.eventComponent == &header || header.isParentOf(e.eventComponent))
        return -1;
    const auto at = e.getEventRelativeTo(&listBox).getPosition();
    return listBox.getRowContainingPosition(at.x, at.y);
}
