#pragma once

#include <exception>

// Thrown by a command that is reserved but not built; reported to the user in its own box.
class FunctionNotImplementedException : public std::exception
{
public:
    const char* what() const noexcept override { return "function not implemented"; }
};
