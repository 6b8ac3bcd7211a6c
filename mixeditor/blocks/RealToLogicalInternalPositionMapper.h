#pragma once

#include "mixeditor/timeline/GridLine.h"
#include "mixmodel/positions/PositionList.h"

// Hands grid lines in source frames to a clip's position map and collects the lines at the logical
// positions where the map plays them: every position the map writes for an input line becomes one
// more output line with that line's beat flag, so a looped region repeats its lines. The input stays
// as it is; the output stays sorted by position. Both lists belong to the caller.
class RealToLogicalInternalPositionMapper : public PositionList
{
public:
    // input sorted by position.
    RealToLogicalInternalPositionMapper(const GridLines& input, GridLines& output);

    unsigned count() const override;
    // The first input line not below value, by bisection; count() when every line lies below it.
    unsigned indexOf(double value) const override;
    double get(unsigned index) const override;
    // Records one output line at position for the input line at index.
    void set(unsigned index, double position) override;

private:
    const GridLines& input;
    GridLines& output;
};
