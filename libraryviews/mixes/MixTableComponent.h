#pragma once

#include "app/tables/CustomTableListComponent.h"

class MixLibraryComponent;

// The table of a mix library view ("Mix"): one row per mix of the view's rows, the open mix's row
// painted as selected in white, sorting by a header click, drag descriptions of the selected mixes,
// deletion of the selected mixes, and the computer library's right-click menu (rating, information,
// Ogg export, deletion). Listens to its view's change messages and mouse events. Message thread.
class MixTableComponent : public CustomTableListComponent, public juce::ChangeListener
{
public:
    // Registers as change and mouse listener of the view, which outlives the table.
    explicit MixTableComponent(MixLibraryComponent& library);
    ~MixTableComponent() override;

    // Asks the user, then deletes the selected mixes; a failure is shown in a box. The selection ends empty.
    void deleteSelected();

    int getNumRows() override;
    // The open mix's row is painted selected whatever its selection.
    void paintRowBackground(juce::Graphics& g, int row, int width, int height, bool selected) override;
    void paintCell(juce::Graphics& g, int row, int columnId, int width, int height, bool selected) override;
    void cellDoubleClicked(int row, int columnId, const juce::MouseEvent& e) override;
    void sortOrderChanged(int columnId, bool forwards) override;
    int getColumnAutoSizeWidth(int columnId) override;
    void deleteKeyPressed(int lastRowSelected) override;
    juce::var getDragSourceDescription(const juce::SparseSet<int>& rows) override;
    void createColumns() override;

    void changeListenerCallback(juce::ChangeBroadcaster* source) override;
    // The right-click menu of the computer library, over a row only.
    void mouseUp(const juce::MouseEvent& e) override;

private:
    bool isOpenMixRow(int row);
    void showContextMenu(const juce::MouseEvent& e, int row);

    MixLibraryComponent& library;
};
