#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The base of the info columns beside the library views and panels: a small table over a bottom area
// of text and buttons, drawn dark with black edges and one separator line above the bottom area.
// Each window owns its children as members. Message thread.
class InfoWindow : public juce::Component
{
public:
    // After a language change: the window's own texts and its table's titles, without rebuilding.
    virtual void languageChanged() = 0;

    // The menus depend on which table holds the focus; the parent repaints its focus marks.
    void focusOfChildComponentChanged(FocusChangeType cause) override;

protected:
    // The fill, black lines at the top, the bottom and the right edge, and the separator that many
    // pixels above the bottom.
    void paintFrame(juce::Graphics& g, int separatorAboveBottom);
};
