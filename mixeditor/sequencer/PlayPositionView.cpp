/*
 * Keeps the play position and the visible range, and requests an asynchronous update when they are
 * set, in which the derived view places itself.
 */
#include "mixeditor/sequencer/PlayPositionView.h"

#include "audioengine/playback/ExtPositionAudioProcess.h"

PlayPositionView::PlayPositionView(ExtPositionAudioProcess* streamNode)
{
    if (streamNode != nullptr)
        positionConnection = streamNode->positionSignal.connect([this](double position) { setPlayPosition(position); });
}

void PlayPositionView::setPlayPosition(double position)
{
    playPosition = position;
    triggerAsyncUpdate();
}

void PlayPositionView::setVisibleRange(double start, double end)
{
    if (start == visibleStart && end == visibleEnd)
        return;
    visibleStart = start;
    visibleEnd = end;
    triggerAsyncUpdate();
}

int PlayPositionView::parentWidth() const
{
    return getParentComponent() != nullptr ? getParentComponent()->getWidth() : 0;
}

double PlayPositionView::playPositionPixel() const
{
    // With a parent 800 wide and 1000 .. 3000 visible, position 1500 lies at x = 200.
    return parentWidth() * (playPosition - visibleStart) / (visibleEnd - visibleStart);
}

bool PlayPositionView::movesToNewEighthPixel(double x)
{
    // 10.30 and 10.36 both give 82, while 10.40 gives 83. A new value is remembered, so ask once
    // per update.
    const int eighth = static_cast<int>(x * 8.0);
    if (eighth == lastEighthPixel)
        return false;
    lastEighthPixel = eighth;
    return true;
}
