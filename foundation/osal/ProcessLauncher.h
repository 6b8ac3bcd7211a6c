#pragma once

#include <string>
#include <vector>

// Starting other programs: always with an argument list searched on PATH, never through a shell, so
// outside text in an argument stays one argument whatever characters it holds.
namespace osal
{
// Runs the program and waits for it. Answers its exit status, or -1 when it could not be started
// or was ended by a signal.
int runProgram(const std::vector<std::string>& arguments);

// Starts the program without waiting for it; a background thread collects its exit so that it
// leaves no zombie. Answers false when it could not be started.
bool startProgram(const std::vector<std::string>& arguments);
} // namespace osal
