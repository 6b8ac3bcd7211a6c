#pragma once

namespace vexolin::parameter
{
class ParameterBase;

// The parameters a process or component exposes, by index.
class IParameterGroup
{
public:
    virtual ~IParameterGroup() = default;
    virtual int getNumParameters() const = 0;
    // Null when the index is negative or not below the count.
    virtual ParameterBase* getParameter(int index) const = 0;
};
} // namespace vexolin::parameter
