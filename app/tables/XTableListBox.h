#pragma once

#include "app/tables/XTableHeaderComponent.h"

#include <juce_gui_basics/juce_gui_basics.h>

// The list box of every library table: an XTableHeaderComponent (made 100 x 28), rows striped in
// the colours below down to the bottom of the view, a corner square between two visible scroll
// bars, and Ctrl+Up and Ctrl+Down left to the parent (the window's commands).
class XTableListBox : public juce::TableListBox, private juce::ScrollBar::Listener
{
public:
    // Row colours, set by the table that owns the list box.
    enum ColourIds
    {
        evenRowColourId = 0x1003800,
        oddRowColourId = 0x1003810,
        evenRowFocusedColourId = 0x1003820,
        oddRowFocusedColourId = 0x1003830,
        selectedRowFocusedColourId = 0x1003840,
        selectedRowColourId = 0x1003850
    };

    XTableListBox(const juce::String& name, juce::TableListBoxModel* model);
    ~XTableListBox() override;

    XTableHeaderComponent& getXTableHeader() const;
    // The colour of row as it is drawn now: focused colours while the list box or a child of it has
    // the keyboard focus.
    juce::Colour rowColour(int row, bool selected) const;

    // Set by the library views while a drag they accept hovers over the table; the painters show the
    // drop highlight from it.
    void setDragOver(bool over);
    bool isDragOver() const { return dragOver; }
    // True while the list box renders the drag image of its selected rows (row painters may read it).
    bool isMakingDragImage() const { return makingDragImage; }

    bool keyPressed(const juce::KeyPress& key) override;
    void paintOverChildren(juce::Graphics& g) override;
    void focusOfChildComponentChanged(FocusChangeType cause) override;
    juce::ScaledImage createSnapshotOfRows(const juce::SparseSet<int>& rows, int& x, int& y) override;

private:
    void scrollBarMoved(juce::ScrollBar* bar, double newRangeStart) override;
    // Fills the square between two visible scroll bars; leaves every visible bar and the corner out
    // of g's clip.
    void paintScrollBarCorner(juce::Graphics& g) const;
    void paintStripesBelowRows(juce::Graphics& g);

    bool dragOver = false;
    bool makingDragImage = false;
};
