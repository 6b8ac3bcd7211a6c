#pragma once

#include "app/tables/CustomTableListComponent.h"

#include <vector>

class TrackLibraryComponent;

// The table of a track library view: the status column and the track columns, one row per listed
// track, painted with paintTrackCell; a click on a header sorts the view. Message thread.
class BasicTrackTable : public CustomTableListComponent
{
public:
    BasicTrackTable(const juce::String& name, TrackLibraryComponent& view);

    void createColumns() override;
    void rebuildColumns() override;
    std::vector<juce::int64> getSelectedTrackIds();
    // Selects the row of the track and scrolls it into view; false when it is not listed.
    bool showTrack(juce::int64 trackId);

    int getNumRows() override;
    void paintCell(juce::Graphics& g, int row, int column, int width, int height, bool selected) override;
    void sortOrderChanged(int columnId, bool forwards) override;

private:
    TrackLibraryComponent& view;
};
