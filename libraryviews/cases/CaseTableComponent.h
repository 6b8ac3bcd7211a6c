#pragma once

#include "app/tables/CustomTableListComponent.h"

class CaseLibraryComponent;

// The table of a case tab ("Case"): one row per case of its library in the library's order, the open
// case painted as selected in white. A double click opens a case and right clicks anywhere in the tab
// bring the rating menu, both on the computer library only; Delete deletes the selected cases after
// asking. Rows drag out as a "cases" description. Message thread.
class CaseTableComponent : public CustomTableListComponent, public juce::ChangeListener
{
public:
    // Listens to the library's change messages and to the mouse over the whole tab; the library
    // outlives the table.
    explicit CaseTableComponent(CaseLibraryComponent& library);
    ~CaseTableComponent() override;

    // Asks (one case or several), deletes, and tells the user when the library refused.
    void deleteSelectedCases();

    void createColumns() override;
    int getNumRows() override;
    void paintRowBackground(juce::Graphics& g, int row, int width, int height, bool selected) override;
    void paintCell(juce::Graphics& g, int row, int columnId, int width, int height, bool selected) override;
    void cellDoubleClicked(int row, int columnId, const juce::MouseEvent& e) override;
    void sortOrderChanged(int columnId, bool forwards) override;
    int getColumnAutoSizeWidth(int columnId) override;
    void selectedRowsChanged(int lastRowSelected) override;
    void deleteKeyPressed(int lastRowSelected) override;
    juce::var getDragSourceDescription(const juce::SparseSet<int>& rows) override;

    void changeListenerCallback(juce::ChangeBroadcaster* source) override;
    void mouseUp(const juce::MouseEvent& e) override;

private:
    juce::int64 caseIdOfRow(int row);
    void showContextMenu(const juce::MouseEvent& e);

    CaseLibraryComponent& library;
};
