#pragma once

// The timeline view's range of positions, as the scroll arrows move it. The sequencer views
// implement it. Message thread.
class SpaceConverter
{
public:
    virtual ~SpaceConverter() = default;

    // position = (relative ? 0 : visible start) + visible span x x / view width; true when relative
    // or when the position lies inside the visible range.
    virtual bool toPosition(int x, double& position, bool relative) = 0;
    virtual void getVisibleRange(double& start, double& end) = 0;
    // From 0 to the larger of the content's end and the view's minimum length.
    virtual void getTotalRange(double& start, double& end) = 0;
    // Visible start = max(start, 0), visible end = min(visible start + (end - start), total end);
    // then the view's range-changed signal is emitted. Returns true.
    virtual bool setVisibleRange(double start, double end) = 0;
};
