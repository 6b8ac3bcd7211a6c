#pragma once

// A caller's list of positions that the position map rewrites in place (the mix editor's beat
// and peak positions). The list's own search rule gives indexOf.
class PositionList
{
public:
    virtual ~PositionList() = default;

    virtual unsigned count() const = 0;
    virtual unsigned indexOf(double value) const = 0;
    virtual double get(unsigned index) const = 0;
    virtual void set(unsigned index, double value) = 0;
};
