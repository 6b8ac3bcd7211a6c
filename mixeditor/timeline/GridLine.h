#pragma once

#include <vector>

// One line of a track block's beat grid, in the clip's logical frames: a beat, or a subdivision of one.
struct GridLine
{
    double position = 0.0;
    bool isBeat = false;
};

using GridLines = std::vector<GridLine>;
