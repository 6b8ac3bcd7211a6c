/*
 * Lets a device path through to deletion code only when it passes a containment test against the
 * device's track folder, and returns it in normalised form.
 */
#include "exchange/trackops/DeviceTrackFolder.h"

#include "exchange/helpers/TrackFiles.h"
#include "foundation/files/PathInside.h"
#include "foundation/logging/Logger.h"
#include "musicdb/holders/RepositoryHolder.h"

namespace
{
const juce::String noDeviceFolder = "/"; // the holder's answer while no device is connected
}

std::optional<juce::String> fileInsideDeviceTrackFolder(const juce::String& path)
{
    // With no device there is no folder to compare with, so the connection test comes first.
    if (RepositoryHolder::getDeviceFolderPath() != noDeviceFolder && isInside(path, getPathOnDevice()))
        return lexicallyNormalPath(path);
    logWarning("Skipped a device file outside the device track folder: " + path);
    return std::nullopt;
}
