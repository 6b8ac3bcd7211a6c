/*
 * Uses a marker file on the device as the switch for exporting the player's library, and checks or
 * deletes the library files below the volume root. No state is kept in memory: the device folder
 * and the marker are looked up again on each call, so a device change takes effect at the next
 * one.
 */
#include "exchange/mep7000/Compatibility.h"

#include "exchange/mep7000/ExportDialog.h"
#include "exchange/mep7000/LibraryExport.h"
#include "musicdb/holders/RepositoryHolder.h"

#include <optional>
#include <stdexcept>

namespace mep7000
{
namespace
{
// The device folder, or none without a device (the holder then answers "/").
std::optional<juce::File> findDeviceFolder()
{
    const auto path = RepositoryHolder::getDeviceFolderPath();
    if (path == "/")
        return std::nullopt;
    return juce::File(path);
}
} // namespace

juce::File getMarkerFile(const juce::File& deviceFolder)
{
    return deviceFolder.getChildFile("._mep_7000_compatible");
}

juce::File getDeviceRoot()
{
    const auto folder = findDeviceFolder();
    return folder ? folder->getParentDirectory() : juce::File("/");
}

bool isCompatibilityEnabled()
{
    const auto folder = findDeviceFolder();
    return folder && getMarkerFile(*folder).existsAsFile();
}

void setCompatibilityEnabled(bool on)
{
    const auto folder = findDeviceFolder();
    if (!folder)
        throw std::runtime_error("no device for MEP-7000 compatibility");
    const auto marker = getMarkerFile(*folder);
    // Switching off without a marker returns here too, so library files that exist anyway are left
    // alone.
    if (on == marker.existsAsFile())
        return;
    if (on)
    {
        // Creating the marker exports nothing yet; that is left to exportLibraryIfNeeded.
        if (!marker.create())
            throw std::runtime_error("MEP-7000 marker not created");
        return;
    }
    marker.deleteFile();
    deleteLibraryFiles(folder->getParentDirectory());
}

void exportLibraryIfNeeded(MusicRepository& repository)
{
    if (!isCompatibilityEnabled())
        return;
    // An unmodified repository is still exported when even one library file is missing.
    if (libraryFilesExist(getDeviceRoot()) && !repository.isModified())
        return;
    ExportDialog(repository).run();
}

bool libraryFilesExist(const juce::File& deviceRoot)
{
    const auto folder = getLibraryFolder(deviceRoot);
    if (!folder.isDirectory())
        return false;
    // An incomplete set counts as missing, so a single absent name decides the result.
    for (const auto* name : libraryFileNames)
        if (!folder.getChildFile(name).existsAsFile())
            return false;
    return true;
}

void deleteLibraryFiles(const juce::File& deviceRoot)
{
    // Only the named files go; a name that does not exist is no error.
    for (const auto* name : libraryFileNames)
        getLibraryFolder(deviceRoot).getChildFile(name).deleteFile();
}
} // namespace mep7000
