/*
 * Converts between timeline positions and pixel columns with one linear ratio, the visible span
 * over `width`, and logs what it is told to do. Absolute conversions count from the visible start,
 * relative ones treat the number as a bare length. The test gives the view a range of non-zero
 * length before it converts, because the span is a divisor.
 */
#pragma once

#include "mixeditor/sequencer/ScreenPositionConverter.h"

#include <algorithm>
#include <utility>
#include <vector>

// A converter over a visible range and a total range of the test's choosing, `width` pixels wide,
// converting as the sequencer does; it records the ranges set, the holds and the ended glides.
class RecordingConverter : public ScreenPositionConverter
{
public:
    bool toPosition(int x, double& position, bool relative) override
    {
        // With 1000 pixels showing 2000 to 4000, x = 250 gives 2500 absolute and 500 relative.
        position = (relative ? 0.0 : visibleStart) + span() * x / width;
        // The visible end is exclusive, and a relative length is accepted whatever its size.
        return relative || (position >= visibleStart && position < visibleEnd);
    }
    void getVisibleRange(double& start, double& end) override
    {
        start = visibleStart;
        end = visibleEnd;
    }
    void getTotalRange(double& start, double& end) override
    {
        start = 0.0;
        end = totalLength;
    }
    bool setVisibleRange(double start, double end) override
    {
        // A start below 0 shifts the whole range: with a total of 5000, (-100, 900) becomes (0,
        // 1000). The end is capped at `totalLength`, so set that first.
        visibleStart = std::max(start, 0.0);
        visibleEnd = std::min(visibleStart + (end - start), totalLength);
        rangesSet.emplace_back(visibleStart, visibleEnd);
        return true;
    }
    bool toPixel(double position, double& x, bool relative) override
    {
        x = (position - (relative ? 0.0 : visibleStart)) * width / span();
        // x is written even when the result is false.
        return x >= 0.0 && x < width;
    }
    bool toPixelRounded(double position, int& x, bool relative) override
    {
        double exact = 0.0;
        toPixel(position, exact, relative);
        // Rounding can leave the view: 999.6 passes in toPixel but becomes 1000 here and is
        // refused.
        x = static_cast<int>(exact + 0.5);
        return x >= 0 && x < width;
    }
    int getWidthInPixels() override { return width; }
    void setHoldScroll(bool hold) override { holds.push_back(hold); }
    void stopGlide() override { ++glidesStopped; }
    double getPixelsPerSample() override { return width / span(); }
    double getSamplesPerPixel() override { return span() / width; }
    int lengthToPixels(double length) override { return static_cast<int>(length * width / span() + 0.5); }
    int positionToPixel(double position) override { return lengthToPixels(position - visibleStart); }
    double pixelsToLength(int pixels) override { return pixels * getSamplesPerPixel(); }

    int width = 1000;
    double visibleStart = 0.0, visibleEnd = 0.0, totalLength = 0.0;
    std::vector<std::pair<double, double>> rangesSet;
    std::vector<bool> holds;
    int glidesStopped = 0;

private:
    double span() const { return visibleEnd - visibleStart; }
};
