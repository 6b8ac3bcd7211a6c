/*
 * Checks the index before the lookup, so an empty group answers null throughout.
 */
#include "foundation/parameter/ParameterGroup.h"

namespace vexolin::parameter
{
ParameterBase* ParameterGroup::getParameter(int index) const
{
    return index >= 0 && index < getNumParameters() ? parameters[index] : nullptr;
}
} // namespace vexolin::parameter
