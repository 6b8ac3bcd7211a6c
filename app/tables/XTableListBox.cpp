/*
 * Paints the parts of a table that its rows leave bare, and picks row colours from parity,
 * selection and keyboard focus. The painting over the children runs as a chain on one graphics
 * context: the corner step narrows the clip, and the stripes then fill what is left. Stripes and
 * rows share rowColour, so the pattern has no break at the last row. Scrolling and focus changes
 * repaint the whole list, because both alter what this chain draws.
 */
#include "app/tables/XTableListBox.h"

#include <utility>

namespace
{
const juce::Colour scrollBarCornerColour(0xff0d0d0d);
} // namespace

XTableListBox::XTableListBox(const juce::String& name, juce::TableListBoxModel* model)
    : juce::TableListBox(name, model)
{
    // The replaced header passes on its bounds: 100 x 28.
    setHeader(std::make_unique<XTableHeaderComponent>());
    getVerticalScrollBar().addListener(this);
    getHorizontalScrollBar().addListener(this);
}

XTableListBox::~XTableListBox()
{
    // The scroll bars belong to the base class and outlive this part of the object, so they must
    // drop the listener here.
    getVerticalScrollBar().removeListener(this);
    getHorizontalScrollBar().removeListener(this);
}

XTableHeaderComponent& XTableListBox::getXTableHeader() const
{
    // Unchecked cast: it holds as long as the header set in the constructor is not replaced by one
    // of another type.
    return static_cast<XTableHeaderComponent&>(getHeader());
}

juce::Colour XTableListBox::rowColour(int row, bool selected) const
{
    const bool focused = hasKeyboardFocus(true);
    if (selected)
        return findColour(focused ? selectedRowFocusedColourId : selectedRowColourId);
    // Row may lie past the last one, since paintStripesBelowRows asks for such rows.
    if (row % 2 == 1)
        return findColour(focused ? oddRowFocusedColourId : oddRowColourId);
    return findColour(focused ? evenRowFocusedColourId : evenRowColourId);
}

void XTableListBox::setDragOver(bool over)
{
    // exchange stores the new value and returns the old one, so repeated calls with the same value
    // cost no repaint.
    if (std::exchange(dragOver, over) != over)
        repaint();
}

bool XTableListBox::keyPressed(const juce::KeyPress& key)
{
    const bool verticalArrow = key.isKeyCode(juce::KeyPress::upKey) || key.isKeyCode(juce::KeyPress::downKey);
    if (verticalArrow && key.getModifiers().isCtrlDown())
        return false;
    return juce::TableListBox::keyPressed(key);
}

void XTableListBox::paintOverChildren(juce::Graphics& g)
{
    juce::TableListBox::paintOverChildren(g);
    // This has to come before the stripes, which would otherwise be painted over the scroll bars
    // and the corner.
    paintScrollBarCorner(g);
    paintStripesBelowRows(g);
}

void XTableListBox::paintScrollBarCorner(juce::Graphics& g) const
{
    const auto areaOf = [this](const juce::ScrollBar& bar) { return getLocalArea(&bar, bar.getLocalBounds()); };
    auto& vertical = getVerticalScrollBar();
    auto& horizontal = getHorizontalScrollBar();
    if (vertical.isVisible() && horizontal.isVisible())
    {
        // The corner takes its columns from the vertical bar and its rows from the horizontal one:
        // x 290 to 300 and y 190 to 200 give a 10 x 10 square at (290, 190).
        const auto corner = juce::Rectangle<int>::leftTopRightBottom(areaOf(vertical).getX(), areaOf(horizontal).getY(),
                                                                     areaOf(vertical).getRight(),
                                                                     areaOf(horizontal).getBottom());
        g.setColour(scrollBarCornerColour);
        g.fillRect(corner);
        g.setColour(juce::Colours::black);
        g.fillRect(corner.withWidth(1));
        g.fillRect(corner.withHeight(1));
        g.excludeClipRegion(corner);
    }
    for (const auto* bar : {&vertical, &horizontal})
        if (bar->isVisible())
            g.excludeClipRegion(areaOf(*bar));
}

// From the bottom of the last row (at least the header's bottom) down to the bottom of the clip, in
// bands of the row height whose colours go on with the rows' parity.
void XTableListBox::paintStripesBelowRows(juce::Graphics& g)
{
    const int rows = getNumRows();
    int y = getHeader().getBottom();
    // The position is relative to the list box and so moves with scrolling. An empty table has no
    // last row to ask for, and its stripes start right under the header.
    if (rows > 0)
        y = juce::jmax(y, getRowPosition(rows - 1, true).getBottom());
    const auto clip = g.getClipBounds();
    // With 3 rows of 20 pixels under a header ending at 28, the bands start at 88 as row 3 (odd),
    // then 108 as row 4 (even). The row height must be above zero, or y would not advance.
    for (int row = rows; y < clip.getBottom(); ++row, y += getRowHeight())
    {
        g.setColour(rowColour(row, false));
        g.fillRect(clip.getX(), y, clip.getWidth(), getRowHeight());
    }
}

void XTableListBox::focusOfChildComponentChanged(FocusChangeType)
{
    repaint();
}

juce::ScaledImage XTableListBox::createSnapshotOfRows(const juce::SparseSet<int>& rows, int& x, int& y)
{
    // The flag is up while the base paints the rows into the image, and the setter puts the old
    // value back on leaving.
    const juce::ScopedValueSetter<bool> making(makingDragImage, true);
    return juce::TableListBox::createSnapshotOfRows(rows, x, y);
}

void XTableListBox::scrollBarMoved(juce::ScrollBar*, double)
{
    repaint();
}
