/*
 * Prunes the log folder, opens a day's log and composes the system report. Pruning goes by the
 * files' modification times and not by the dates in their names, whereas opening picks the file by
 * the day in its name, so runs on the same day share one file.
 */
#include "app/startup/LogFiles.h"

#include "foundation/threads/WorkerThreadCount.h"

#include <algorithm>

namespace logfiles
{
void deleteOldLogFiles(const juce::File& folder)
{
    auto files = folder.findChildFiles(juce::File::findFiles, false, "Vantrelle_*.log");
    if (files.size() <= keptLogFiles)
        return;
    std::stable_sort(files.begin(), files.end(), [](const juce::File& a, const juce::File& b) {
        return a.getLastModificationTime() < b.getLastModificationTime();
    });
    // Sorted oldest first, so the surplus is at the front: with 31 files, indexes 0 and 1 are
    // deleted and 29 stay. A file that cannot be deleted is passed over.
    for (int i = 0; i < files.size() - keptLogFiles; ++i)
        files.getReference(i).deleteFile();
}

std::unique_ptr<juce::FileLogger> openDailyLog(const juce::File& folder, const juce::Time& day)
{
    const auto file = folder.getChildFile("Vantrelle_" + day.formatted("%Y-%m-%d") + ".log");
    return std::make_unique<juce::FileLogger>(file, "**** Vantrelle editor log file ****", initialSizeLimit);
}

namespace
{
juce::String yesNo(bool value)
{
    return value ? "yes" : "no";
}
} // namespace

juce::String systemReport()
{
    using Stats = juce::SystemStats;
    return "Time and date: " + juce::Time::getCurrentTime().toString(true, true, true, false)
           + "\nOperating system: " + Stats::getOperatingSystemName()
           + "\nCPU vendor: " + Stats::getCpuVendor()
           + "\nCPU speed: " + juce::String(Stats::getCpuSpeedInMegahertz()) + "MHz\n"
           + "\nNumber of CPUs: " + juce::String(getWorkerThreadCount())
           + "\nCPU has MMX: " + yesNo(Stats::hasMMX())
           + "\nCPU has SSE: " + yesNo(Stats::hasSSE())
           + "\nCPU has SSE2: " + yesNo(Stats::hasSSE2())
           + "\nCPU has 3DNOW: " + yesNo(Stats::has3DNow())
           + "\nMemory size: " + juce::String(Stats::getMemorySizeInMegabytes()) + "MB\n";
}
} // namespace logfiles
