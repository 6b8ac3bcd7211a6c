/*
 * Converts between sample positions and pixels with one multiplication or division, the left edge
 * pinned at 0. Requests to scroll change nothing, though setVisibleRange reports success, and the
 * total range equals the visible one. Each conversion reads the public scale afresh, so a test can
 * zoom by assigning to it.
 */
#pragma once

#include "mixeditor/sequencer/ScreenPositionConverter.h"

#include <cmath>

// A view from position 0 at a fixed number of samples per pixel, 1000 pixels wide.
class FixedScaleConverter : public ScreenPositionConverter
{
public:
    explicit FixedScaleConverter(double samplesPerPixel) : samplesPerPixel(samplesPerPixel) {}

    bool toPosition(int x, double& position, bool) override
    {
        position = x * samplesPerPixel;
        return true;
    }
    void getVisibleRange(double& start, double& end) override
    {
        start = 0.0;
        end = width * samplesPerPixel;
    }
    void getTotalRange(double& start, double& end) override { getVisibleRange(start, end); }
    bool setVisibleRange(double, double) override { return true; }
    bool toPixel(double position, double& x, bool) override
    {
        // Written even when the result is false: at 441 samples per pixel, position 441000 gives
        // 1000, just outside the view.
        x = position / samplesPerPixel;
        return x >= 0.0 && x < width;
    }
    bool toPixelRounded(double position, int& x, bool) override
    {
        x = static_cast<int>(position / samplesPerPixel + 0.5);
        return x >= 0 && x < width;
    }
    int getWidthInPixels() override { return width; }
    void setHoldScroll(bool) override {}
    void stopGlide() override {}
    double getPixelsPerSample() override { return 1.0 / samplesPerPixel; }
    double getSamplesPerPixel() override { return samplesPerPixel; }
    // Halves go to the even number in the default rounding mode: 2.5 pixels become 2 here but 3 in
    // toPixelRounded.
    int lengthToPixels(double length) override { return static_cast<int>(std::nearbyint(length / samplesPerPixel)); }
    int positionToPixel(double position) override { return lengthToPixels(position); }
    double pixelsToLength(int pixels) override { return pixels * samplesPerPixel; }

    double samplesPerPixel;
    static constexpr int width = 1000;
};
