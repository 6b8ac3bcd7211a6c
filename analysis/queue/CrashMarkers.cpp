/*
 * Names the settings key of each analyser thread and, at start-up, sorts the marks left under
 * those keys into one crashed track or several suspects.
 */
#include "analysis/queue/CrashMarkers.h"

#include "foundation/files/FileExistence.h"
#include "foundation/settings/SettingsKeys.h"

namespace crashmarkers
{
namespace
{
bool isMarkerKey(const juce::String& key)
{
    const juce::String base(settings::keys::lastAnalyzedTrack);
    // An empty rest passes containsOnly, so thread 0's bare key matches, as does the key followed
    // by "12"; a key followed by "x" does not.
    return key.startsWith(base) && key.substring(base.length()).containsOnly("0123456789");
}
} // namespace

juce::String markerKey(int threadIndex)
{
    const juce::String base(settings::keys::lastAnalyzedTrack);
    return threadIndex == 0 ? base : base + juce::String(threadIndex);
}

LastRun takeLastRunMarkers(juce::PropertiesFile& settings)
{
    juce::StringArray markedPaths;
    // A copy of the keys, because removeValue in the loop changes the set they come from.
    const auto keys = settings.getAllProperties().getAllKeys();
    for (const auto& key : keys)
        if (isMarkerKey(key))
        {
            const auto path = settings.getValue(key);
            if (path.isNotEmpty())
                markedPaths.add(path);
            settings.removeValue(key);
        }

    LastRun lastRun;
    // Several marks are kept without asking whether the files exist; a single mark whose file is
    // gone leaves both fields empty.
    if (markedPaths.size() > 1)
        lastRun.suspectPaths = markedPaths;
    else if (markedPaths.size() == 1 && fileExistsAsFile(juce::File(markedPaths[0])))
        lastRun.crashedTrackPath = markedPaths[0];
    return lastRun;
}
} // namespace crashmarkers
