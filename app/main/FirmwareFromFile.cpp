/*
 * Lets the user pick a firmware file, reads the version out of its name and passes both to the
 * device link. Without a dialog service, or without a chosen file, nothing reaches the device.
 */
#include "app/main/FirmwareFromFile.h"

#include "exchange/device/DeviceCommunication.h"
#include "foundation/dialogs/MessageBoxService.h"
#include "foundation/logging/Logger.h"

namespace
{
// The end index is exclusive, and substring() stops at the end of the text, so a name of four
// characters or fewer gives an empty version.
constexpr int versionStart = 4;
constexpr int versionEnd = 8;
} // namespace

juce::String firmwareVersionOfFile(const juce::File& file)
{
    return file.getFileNameWithoutExtension().substring(versionStart, versionEnd);
}

void installFirmwareFromFile()
{
    auto* chooser = MessageBoxService::installed();
    if (chooser == nullptr)
        return;
    const juce::File file = chooser->chooseFileToOpen(TRANS("device_firmware_file"), {}, "*.vfw");
    if (file == juce::File())
        return;
    const juce::String version = firmwareVersionOfFile(file);
    logDebug("Got version from file:" + file.getFileName() + " version:" + version);
    DeviceCommunication::getInstance()->installFirmware(file, version);
}
