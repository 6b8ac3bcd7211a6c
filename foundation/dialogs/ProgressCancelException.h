#pragma once

#include <exception>

// Ends a job that runs under a progress dialog or tab early; the job runners treat it as any other
// exception of a job (the job's cancelled signal is emitted).
class ProgressCancelException : public std::exception
{
public:
    const char* what() const noexcept override { return "progress cancelled"; }
};
