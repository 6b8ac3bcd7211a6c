#pragma once

#include "mixmodel/editor/SpaceConverter.h"

// Converts between pixels of the timeline views and sample positions at the engine rate, over the
// visible range of the sequencer that implements it. Pixels count from the left edge of the
// sequencer layout, whose width the lanes span; relative means a length from 0 rather than a
// position from the visible start. Message thread.
class ScreenPositionConverter : public SpaceConverter
{
public:
    // x = (position - base) x width / span; true when 0 <= x < width.
    virtual bool toPixel(double position, double& x, bool relative) = 0;
    // The same x plus 0.5, truncated toward zero; true when 0 <= x < width.
    virtual bool toPixelRounded(double position, int& x, bool relative) = 0;
    virtual int getWidthInPixels() = 0;
    // Under the range lock: a change of the hold also ends a glide.
    virtual void setHoldScroll(bool hold) = 0;
    virtual void stopGlide() = 0;
    virtual double getPixelsPerSample() = 0;
    virtual double getSamplesPerPixel() = 0;
    // length x width / span, rounded to the nearest integer, ties to even.
    virtual int lengthToPixels(double length) = 0;
    // lengthToPixels(position - visible start).
    virtual int positionToPixel(double position) = 0;
    // pixels x span / width.
    virtual double pixelsToLength(int pixels) = 0;
};
