#pragma once

#include <juce_graphics/juce_graphics.h>

// Between the pixels of an envelope editor (w x h) and the points of its envelope over the position
// range the width shows: x 0 is rangeStart, x w - 1 is rangeEnd; y 0 is value 1, y h - 1 is value 0.
struct EnvelopeMapping
{
    // The size of an envelope node; its centre lies 4.5 px from its top-left corner.
    static constexpr int nodeSize = 9;

    int width = 0;
    int height = 0;
    double rangeStart = 0.0;
    double rangeEnd = 0.0;

    // False for an editor one pixel wide or high or a range without length: such an editor would
    // map points to infinite or undefined values, so it draws nothing and starts no edit.
    bool isUsable() const;

    // The position at a pixel column, no less than 0 and no more than the range's length.
    double positionAt(double x) const;
    double valueAt(double y) const;
    // The value change of a vertical movement of dy pixels, within -1 .. 1.
    double valueChange(double dy) const;
    // The pixel of a point, its value first brought into 0 .. 1.
    juce::Point<int> pixelOf(double position, double value) const;
    // Where a point's node goes: its top-left 4 px up and left of the point, kept in (1, 0) .. (w - 5, h - 5).
    juce::Point<int> nodeTopLeft(double position, double value) const;
};
