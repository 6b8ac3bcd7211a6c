#pragma once

#include "mixeditor/blocks/PeakSource.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

class ScreenPositionConverter;

// The waveform lane of a track block: one bar per pixel column, as high as the mean peak of the
// audio under the column. Pixel 0 is the clip's untrimmed start. The lane keeps a copy of the area
// it painted last, so a paint of a scrolled area reads peaks only for the columns that came into
// view; a resize or new peak data empties that copy. The bars are white with a gradient alpha,
// tinted with the wave colour when painted. Takes no mouse clicks. Message thread.
class WaveComponent : public juce::Component
{
public:
    // The samples one column reads, whatever the zoom.
    static constexpr int minimumColumnSamples = 128;
    static constexpr int maximumColumnSamples = 32768;

    // converter: the sequencer's, not owned; nothing is painted without one.
    WaveComponent(ScreenPositionConverter* converter, std::unique_ptr<PeakSource> peaks);

    // The given width, reaching down to the parent's bottom.
    void setWidthFillingParent(int width);
    // New peak data: the next paint draws every column; this lane and its track block repaint.
    void peaksChanged();
    void ensurePeaksLoaded();
    // The clip is being destroyed before this lane.
    void forgetClip() { peaks->forgetClip(); }
    void setWaveColour(juce::Colour colour) { waveColour = colour; }

    // Paints the columns of the graphics' clip area, over the full height.
    void paint(juce::Graphics& g) override;
    void resized() override;

private:
    // Fills the image of the area (origin at the area's left) from the cache and fresh columns.
    void renderArea(juce::Graphics& g, juce::Rectangle<int> area);
    // The bars of the columns of part, in component coordinates.
    void drawColumns(juce::Graphics& g, juce::Rectangle<int> part);

    ScreenPositionConverter* const converter;
    juce::Rectangle<int> cachedArea;
    juce::Image cachedImage;
    std::unique_ptr<PeakSource> peaks;
    juce::CriticalSection cacheLock;
    juce::Colour waveColour = juce::Colours::transparentBlack;
};
