#pragma once

#include "app/tables/XTableListBox.h"

#include <juce_gui_basics/juce_gui_basics.h>

// The base of every list table of the library views: the model of an XTableListBox that fills it,
// with the dark striped rows, the cell text colour, and the column layout kept in the user settings
// under name + "_TableHeader". A table makes its columns and then restores their saved layout:
//     TrackTable(): CustomTableListComponent("Tracks") { createColumns(); restoreHeaderState(); }
// The layout is saved again when the table goes (and by rebuildColumns).
class CustomTableListComponent : public juce::TableListBoxModel, public juce::Component
{
public:
    explicit CustomTableListComponent(const juce::String& name);
    ~CustomTableListComponent() override;

    virtual void updateContentAndRepaint();
    virtual bool hasSelection();
    // After a language change, so that translated column titles follow: saves the layout, makes
    // the columns again and restores the layout.
    virtual void rebuildColumns();
    // The base adds one untitled column (id 1, width 47, 47 to 65 wide, visible).
    virtual void createColumns();

    XTableListBox& getTableListBox() { return listBox; }
    void saveHeaderState();
    // Leaves the columns as they are when nothing was saved.
    void restoreHeaderState();

    // No rows in the base: the list box asks while the table is still being made (or unmade).
    int getNumRows() override;
    // In the row colours of the list box; subclasses draw their cell text after calling paintCell.
    void paintRowBackground(juce::Graphics& g, int row, int width, int height, bool selected) override;
    void paintCell(juce::Graphics& g, int row, int column, int width, int height, bool selected) override;
    void resized() override;

protected:
    // The row under the mouse inside the rows' viewport, or -1 (outside it, or below the last row).
    int rowAt(const juce::MouseEvent& e);
    // The row a context-menu click falls on, or -1: on the header (which shows its own menu) or
    // below the last row.
    int rowUnderMenuClick(const juce::MouseEvent& e);

private:
    juce::String settingsKey() const;

    juce::String tableName;
    XTableListBox listBox;
};
