#pragma once

#include <juce_core/juce_core.h>

#include <memory>

// The dated log files in the per-user "Logs" folder: "Vantrelle_<YYYY-MM-DD>.log", one per day.
namespace logfiles
{
constexpr int keptLogFiles = 29;
constexpr juce::int64 initialSizeLimit = 1048576;

// Deletes the oldest "Vantrelle_*.log" files of folder by modification time (files only, not
// recursive) so that at most 29 remain; with fewer than 30 nothing is deleted.
void deleteOldLogFiles(const juce::File& folder);

// The log of the given local day in folder; a longer existing file is first cut from the front
// to 1 MB. The logger writes its header with the welcome line "**** Vantrelle editor log file ****".
std::unique_ptr<juce::FileLogger> openDailyLog(const juce::File& folder, const juce::Time& day);

// The system report written after the version line: time, operating system, processor and memory.
juce::String systemReport();
} // namespace logfiles
