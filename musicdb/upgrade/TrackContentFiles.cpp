/*
 * Moves the structured content of tracks out of the database into files. The step takes all texts
 * from the repository at once, picks a target by library kind, device folder or analysis cache,
 * and appends each text there. A track without a target is passed over.
 */
#include "musicdb/upgrade/TrackContentFiles.h"

#include "foundation/files/CacheFiles.h"
#include "foundation/files/PathInside.h"
#include "foundation/logging/Logger.h"
#include "musicdb/upgrade/UpgradeStep.h"

namespace
{
const juce::String deviceTrackFolder = "/vrdb_tracks/";
constexpr int contentBufferSize = 32768;
constexpr int analysisResultKind = 0;
} // namespace

std::optional<juce::File> deviceContentFile(const juce::String& deviceFolder, const juce::String& location)
{
    // Cuts off 13 characters, the length of the prefix, without comparing them: "/vrdb_tracks/a/b"
    // gives the device folder plus "a/b". Normalizing resolves any ".." before the inside check
    // looks at the path.
    const juce::String joined = lexicallyNormalPath(deviceFolder + location.substring(deviceTrackFolder.length()));
    if (!isInside(joined, deviceFolder))
    {
        logWarning("Upgrade: skipped the structured content of a track outside the device folder: " + location);
        return std::nullopt;
    }
    return juce::File(joined);
}

std::optional<juce::File> computerContentFile(const juce::String& location)
{
    const juce::String path = getCacheFilePath(analysisResultKind, location, 0);
    if (path.isEmpty())
        return std::nullopt;
    return juce::File(path);
}

void appendContent(const juce::File& file, const juce::String& content)
{
    if (!file.getParentDirectory().createDirectory().wasOk())
        return;
    // JUCE opens an existing file at its end, so earlier content stays.
    juce::FileOutputStream stream(file, contentBufferSize);
    if (stream.failedToOpen())
        return;
    stream.write(content.toRawUTF8(), content.getNumBytesAsUTF8());
    // The byte count above leaves out the terminator, so it is written separately.
    stream.writeByte(0);
}

void moveTrackContentsToFiles(UpgradeStepContext& step)
{
    const auto contents = step.repository.takeTrackContents(step.transaction);
    const int count = int(contents.size());
    for (int i = 0; i < count; ++i)
    {
        const auto& [location, content] = contents[size_t(i)];
        if (content.isEmpty())
            continue;
        step.report(i, count, "Converting tracks");
        const auto file = step.isDevice ? deviceContentFile(step.deviceFolder, location) : computerContentFile(location);
        if (file)
            appendContent(*file, content);
    }
}
