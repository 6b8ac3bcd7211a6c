#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The mix panel's sleeve column while the program has no sleeve picture window: an empty column that
// takes the four sleeve operations of the mix panel and shows no picture. Message thread only.
class SleeveWindowStandIn : public juce::Component
{
public:
    void clearSleeve() {}
    void loadSleeve(juce::int64) {}
    // Answers the image id the mix had, so that saving a mix keeps the picture stored with it.
    juce::int64 storeSleeve(juce::int64 currentImageId) { return currentImageId; }
    void filesDropped(const juce::StringArray&, int, int) {}
    void languageChanged() {}

    // The empty window: dark, with a black line along its right edge.
    void paint(juce::Graphics& g) override;
};
