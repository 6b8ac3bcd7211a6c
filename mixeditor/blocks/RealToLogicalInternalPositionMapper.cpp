/*
 * Lets a position map walk grid lines as if they were a plain list of positions. Reads go to the
 * sorted input and writes go to a separate output, so the map can write one input line several
 * times without disturbing the entries it has still to read.
 */
#include "mixeditor/blocks/RealToLogicalInternalPositionMapper.h"

#include <algorithm>

namespace
{
bool before(const GridLine& line, double position)
{
    return line.position < position;
}
} // namespace

RealToLogicalInternalPositionMapper::RealToLogicalInternalPositionMapper(const GridLines& inputLines,
                                                                         GridLines& outputLines)
    : input(inputLines), output(outputLines)
{
}

unsigned RealToLogicalInternalPositionMapper::count() const
{
    return static_cast<unsigned>(input.size());
}

unsigned RealToLogicalInternalPositionMapper::indexOf(double value) const
{
    return static_cast<unsigned>(std::lower_bound(input.begin(), input.end(), value, before) - input.begin());
}

double RealToLogicalInternalPositionMapper::get(unsigned index) const
{
    return input[index].position;
}

void RealToLogicalInternalPositionMapper::set(unsigned index, double position)
{
    const GridLine line{position, input[index].isBeat};
    // Appending is enough while positions ascend; after a jump back, say 50 following 100, the
    // line goes in before the first one not below it.
    if (output.empty() || output.back().position <= position)
        output.push_back(line);
    else
        output.insert(std::lower_bound(output.begin(), output.end(), position, before), line);
}
