#pragma once

#include "foundation/parameter/ParameterBase.h"
#include "foundation/signals/ScopedConnection.h"

namespace vexolin::parameter
{
// Base of controls bound to a parameter: hears every change of it for as long as the listener
// lives. The listener must be destroyed before its parameter.
template <typename P>
class ParameterListener
{
public:
    explicit ParameterListener(P* parameter)
        : parameter(parameter),
          connection(parameter->addListener([this](ParameterBase* changed) { parameterChanged(changed); }))
    {
    }

    virtual ~ParameterListener() = default;

    ParameterListener(const ParameterListener&) = delete;
    ParameterListener& operator=(const ParameterListener&) = delete;

    virtual void parameterChanged(ParameterBase* changed) = 0;

protected:
    P* parameter;

private:
    lite::signals::ScopedConnection connection;
};
} // namespace vexolin::parameter
