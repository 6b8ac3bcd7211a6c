/*
 * Serves column, selection and layout requests by asking getTable() each time, and copes with a
 * null table.
 */
#include "libraryviews/BaseLibraryComponent.h"

#include "app/tables/CustomTableListComponent.h"

BaseLibraryComponent::BaseLibraryComponent(MusicRepository& repository) : repository(repository)
{
}

void BaseLibraryComponent::rebuildColumns()
{
    if (auto* table = getTable())
        table->rebuildColumns();
}

bool BaseLibraryComponent::canDelete()
{
    auto* table = getTable();
    return table != nullptr && table->hasSelection();
}

void BaseLibraryComponent::resized()
{
    // At a height of 100 the table covers pixel rows 1 to 98, leaving 0 and 99 to paint().
    if (auto* table = getTable())
        table->setBounds(0, 1, getWidth(), getHeight() - 2);
}

void BaseLibraryComponent::paint(juce::Graphics& g)
{
    g.setColour(juce::Colours::black);
    g.drawHorizontalLine(0, 0.0f, float(getWidth()));
    g.drawHorizontalLine(getHeight() - 1, 0.0f, float(getWidth()));
}
