#pragma once

#include "app/VantrelleLookAndFeel.h"

class CustomTableListComponent;

// The look of the small tables in the info windows: an unfilled header with one dark line at its
// bottom and bold left-justified titles. One instance serves every info table; it is made on first
// use and deleted at program exit. Message thread.
class InfoTablesLookAndFeel : public VantrelleLookAndFeel, private juce::DeletedAtShutdown
{
public:
    static InfoTablesLookAndFeel& get();

    void drawTableHeaderBackground(juce::Graphics& g, juce::TableHeaderComponent& header) override;
    void drawTableHeaderColumn(juce::Graphics& g, juce::TableHeaderComponent& header, const juce::String& name,
                               int id, int width, int height, bool over, bool down, int flags) override;

    // The settings every info table makes: this look, plain rows of one colour whatever the focus, a
    // slightly lighter selected row, and one row selected at a time.
    static void applyTo(CustomTableListComponent& table);
    // The row in the selected or plain colour of the table's list box.
    static void paintRow(juce::Graphics& g, CustomTableListComponent& table, bool selected);
    // Cell text in the graphics' font and colour, in (0, 0, width, height - 1).
    void drawCellText(juce::Graphics& g, const juce::String& text, int width, int height, int justification);

    JUCE_DECLARE_SINGLETON_SINGLETHREADED_MINIMAL(InfoTablesLookAndFeel)

private:
    InfoTablesLookAndFeel() = default;
    ~InfoTablesLookAndFeel() override { clearSingletonInstance(); }
};
