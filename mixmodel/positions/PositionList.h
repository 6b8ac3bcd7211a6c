#pragma once

// A caller's sorted list of source positions that the position map maps: set hands over the output
// position of the element at an index, once for every place where the map plays it (the mix
// editor's beat lines). The list's own search rule gives indexOf.
class PositionList
{
public:
    virtual ~PositionList() = default;

    virtual unsigned count() const = 0;
    virtual unsigned indexOf(double value) const = 0;
    virtual double get(unsigned index) const = 0;
    virtual void set(unsigned index, double value) = 0;
};
