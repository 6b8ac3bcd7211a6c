#pragma once

#include "foundation/parameter/IParameterGroup.h"

#include <vector>

namespace vexolin::parameter
{
// Parameters in the order they were added. The group points at them and does not own them.
class ParameterGroup : public IParameterGroup
{
public:
    void addParameter(ParameterBase* parameter) { parameters.push_back(parameter); }
    int getNumParameters() const override { return static_cast<int>(parameters.size()); }
    ParameterBase* getParameter(int index) const override;

private:
    std::vector<ParameterBase*> parameters;
};
} // namespace vexolin::parameter
