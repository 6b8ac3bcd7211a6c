#pragma once

#include "foundation/signals/ScopedConnection.h"

#include <juce_gui_basics/juce_gui_basics.h>

class ExtPositionAudioProcess;

// A view that follows the play position over the visible range of the timeline: the play marker
// and the play-position label. It takes every position the stream node reports and every change of
// the visible range, and lays itself out once per batch of them (asynchronously), only when its
// place changed by an eighth of a pixel. Message thread only.
class PlayPositionView : public juce::Component, public juce::AsyncUpdater
{
public:
    // Connects to the stream node's position reports (when there is a node); not owned.
    explicit PlayPositionView(ExtPositionAudioProcess* streamNode);

    void setPlayPosition(double position);
    // The slot for the sequencer's range signal.
    void setVisibleRange(double start, double end);

protected:
    bool hasVisibleRange() const { return visibleEnd != visibleStart; }
    int parentWidth() const;
    // The play position's x in the parent; the visible range must not be empty.
    double playPositionPixel() const;
    // Whether x lies in another eighth of a pixel than the last x this was given for.
    bool movesToNewEighthPixel(double x);

    double playPosition = 0.0;
    double visibleStart = 0.0, visibleEnd = 0.0;

private:
    int lastEighthPixel = -1;
    lite::signals::ScopedConnection positionConnection;
};
