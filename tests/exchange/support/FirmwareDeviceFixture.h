#pragma once

// Firmware packages made by the test, and a test device whose reboot a stand-in plays out through the
// injected one-second sleep: after the eject it takes ".Vantrelle" away and tells the volume
// listeners, later puts it back reporting returningVersion and tells them again.
#include "foundation/holders/VantrelleHolder.h"
#include "foundation/volumes/FileSystemVolumeChangeListener.h"
#include "tests/exchange/support/DeviceFixture.h"
#include "tests/support/LibraryViewMocks.h"

#include <juce_cryptography/juce_cryptography.h>

#include <optional>

// Firmware bytes followed by the trailer: the length characters, then the digest text (lower-case MD5
// of the body unless told otherwise).
inline juce::File writeFirmwareFile(const juce::File& file, const juce::String& lengthCharacters = "20",
                                    std::optional<juce::String> digest = {})
{
    juce::MemoryBlock body;
    for (int index = 0; index < 5000; ++index)
        body.append(&index, 1);
    const juce::String text = digest.value_or(juce::MD5(body).toHexString());
    juce::FileOutputStream out(file);
    out.setPosition(0);
    out.truncate();
    out.write(body.getData(), body.getSize());
    out.write(lengthCharacters.toRawUTF8(), 2);
    out.write(text.toRawUTF8(), 32);
    return file;
}

inline juce::File writeZip(const juce::File& zip, const std::vector<std::pair<juce::String, juce::File>>& entries)
{
    juce::ZipFile::Builder builder;
    for (const auto& [name, file] : entries)
        builder.addFile(file, 6, name);
    zip.deleteFile();
    juce::FileOutputStream out(zip);
    builder.writeToStream(out, nullptr);
    return zip;
}

// The device at "1.20" with a "Licenses" folder, the device library holder a mock, packages made in
// the test's "packages" folder.
class FirmwareDeviceFixture : public DeviceFixture
{
protected:
    testing::NiceMock<MockDeviceLibraryHolderComponent> deviceLibrary;
    juce::File root, packages;
    juce::String returningVersion = "1.30";
    int leaveAfterSteps = 2, returnAfterSteps = 5; // sleeps after the eject; -1 never
    int steps = 0;

    FirmwareDeviceFixture()
    {
        link.reset();
        link = std::make_unique<DeviceCommunication>(
            DeviceCommunication::Platform{mounts, control, [this](int milliseconds) { playDevice(milliseconds); }});
        volumeFolder("player").deleteRecursively(); // the test home outlives each test
        root = mountDevice("player");
        packages = juce::File::getSpecialLocation(juce::File::userHomeDirectory).getChildFile("packages");
        packages.deleteRecursively();
        packages.createDirectory();
        deviceFolder().getChildFile("Licenses/old.txt").create();
        VantrelleHolder::getInstance()->setDeviceLibraryHolderComponent(&deviceLibrary);
    }
    ~FirmwareDeviceFixture() override { VantrelleHolder::getInstance()->setDeviceLibraryHolderComponent(nullptr); }

    juce::File deviceFolder() const { return root.getChildFile(".Vantrelle"); }
    juce::File away() const { return root.getChildFile(".Vantrelle-rebooting"); }

    void playDevice(int milliseconds)
    {
        sleeps.push_back(milliseconds);
        if (leaveAfterSteps < 0)
            return;
        ++steps;
        if (steps == leaveAfterSteps)
        {
            deviceFolder().moveFileTo(away());
            volumes::FileSystemVolumeChangeListener::callVolumeUnmounted({root.getFullPathName()});
        }
        if (steps == returnAfterSteps)
        {
            away().moveFileTo(deviceFolder());
            deviceFolder().getChildFile("system.xml").replaceWithText(
                deviceSystemXml("EDITOR_COMPATIBLE_FLAG=\"002\" SWVERSION=\"" + returningVersion + "\""));
            volumes::FileSystemVolumeChangeListener::callVolumeMounted({root.getFullPathName()});
        }
    }

    // A zip "<name>.zip" holding "<name>.vfw" with a valid trailer.
    juce::File firmwarePackage(const juce::String& name = "1.30")
    {
        const auto inside = writeFirmwareFile(packages.getChildFile(name + ".vfw"));
        return writeZip(packages.getChildFile(name + ".zip"), {{name + ".vfw", inside}});
    }
};
