#pragma once

#include <string>
#include <vector>

// Runs an outside tool (sox, flac, mpg123, sqlite3, ...) with an argument list, never a shell, and
// returns what it wrote to standard output. Throws std::runtime_error when it cannot be started or
// exits with a failure, so a test never judges output that the tool did not finish.
std::string runTool(const std::string& program, const std::vector<std::string>& arguments);

// The same for tools that only make fixtures: true when the tool exited with success.
bool runToolQuietly(const std::string& program, const std::vector<std::string>& arguments);

// The same, returning what the tool wrote to standard error, where sox's stat effect reports.
std::string runToolForReport(const std::string& program, const std::vector<std::string>& arguments);

// The figure that sox's "stat" effect reports after `label` (e.g. "Maximum amplitude", "Rough   frequency");
// NaN when the report has no such line, so that every comparison with it fails.
double soxStatValue(const std::string& report, const std::string& label);

// What `sha256sum` prints for a file (its digest and name): tests compare it before and after to show
// that a file was left unchanged.
std::string sha256sumOf(const std::string& path);
