/*
 * Draws the headers, rows and cell texts of the info tables in a fixed dark palette. applyTo
 * stores the row colours in a table's list box and paintRow reads them back from there, so both
 * must use the same colour ids. The one instance is shared, so a table has to let go of it before
 * it is deleted at shutdown.
 */
#include "libraryviews/info/InfoTablesLookAndFeel.h"

#include "app/lookandfeel/Shades.h"
#include "app/tables/CustomTableListComponent.h"

JUCE_IMPLEMENT_SINGLETON(InfoTablesLookAndFeel)

namespace
{
const juce::Colour headerLine(39, 39, 39);
const juce::Colour titleColour(0xffababab);
const juce::Colour rowColour(0xff181818);
const juce::Colour selectedRowColour(0xff292929);
} // namespace

InfoTablesLookAndFeel& InfoTablesLookAndFeel::get()
{
    // getInstance creates the object when there is none, so the dereference needs no null check.
    return *getInstance();
}

void InfoTablesLookAndFeel::drawTableHeaderBackground(juce::Graphics& g, juce::TableHeaderComponent& header)
{
    g.setColour(headerLine);
    // Drawn in the header's last pixel row: at a height of 20 this is y 19.
    g.drawHorizontalLine(header.getHeight() - 1, 0.0f, float(header.getWidth()));
}

void InfoTablesLookAndFeel::drawTableHeaderColumn(juce::Graphics& g, juce::TableHeaderComponent&,
                                                  const juce::String& name, int, int width, int height, bool, bool,
                                                  int)
{
    g.setFont(juce::Font(getDefaultFontHeight(), juce::Font::bold));
    g.setColour(titleColour);
    // Starting at 4 and taking 8 off the width leaves 4 pixels free on both sides; a column of 107
    // has its title between x 4 and 103.
    drawTextGdi(g, name, 4.0f, 1.0f, float(width - 8), float(height), juce::Justification::centredLeft, false);
}

void InfoTablesLookAndFeel::applyTo(CustomTableListComponent& table)
{
    table.setLookAndFeel(&get());
    auto& box = table.getTableListBox();
    // Even and odd rows, focused or not, get one colour, so neither stripes nor a focus change
    // show.
    for (const int id : {XTableListBox::evenRowColourId, XTableListBox::oddRowColourId,
                         XTableListBox::evenRowFocusedColourId, XTableListBox::oddRowFocusedColourId})
        box.setColour(id, rowColour);
    box.setColour(XTableListBox::selectedRowFocusedColourId, selectedRowColour);
    box.setColour(XTableListBox::selectedRowColourId, selectedRowColour);
    box.setMultipleSelectionEnabled(false);
}

void InfoTablesLookAndFeel::paintRow(juce::Graphics& g, CustomTableListComponent& table, bool selected)
{
    // The odd-row colour can stand for all plain rows, since applyTo sets the four plain colours
    // alike.
    g.fillAll(table.getTableListBox().findColour(selected ? XTableListBox::selectedRowColourId
                                                          : XTableListBox::oddRowColourId));
}

void InfoTablesLookAndFeel::drawCellText(juce::Graphics& g, const juce::String& text, int width, int height,
                                         int justification)
{
    drawTextGdi(g, text, 0.0f, 0.0f, float(width), float(height - 1), justification, false);
}
