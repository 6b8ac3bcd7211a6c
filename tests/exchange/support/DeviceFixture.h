#pragma once

#include "exchange/device/DeviceCommunication.h"
#include "musicdb/holders/RepositoryHolder.h"
#include "tests/support/EditableMountTable.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <vector>

// A volume control that records every request ("open rw /media/a", "lock", ...) and answers as told.
class RecordingVolumeControl : public osal::VolumeControl
{
public:
    juce::StringArray requests;
    int lockRefusals = 0; // refusals before the lock is granted
    bool opens = true, dismounts = true, allowsRemoval = true, ejects = true, throwsOnOpen = false;

    int open(const osal::MountedVolume& volume, bool readOnly) override
    {
        requests.add(juce::String(readOnly ? "open ro " : "open rw ") + volume.root);
        if (throwsOnOpen)
            throw std::runtime_error("volume control failed");
        return opens ? 7 : invalidHandle;
    }
    int getLastError() const override { return 2; }
    bool lock(int) override { return record("lock", lockRefusals-- <= 0); }
    bool dismount(int) override { return record("dismount", dismounts); }
    bool allowRemoval(int) override { return record("allow removal", allowsRemoval); }
    bool eject(int) override { return record("eject", ejects); }
    bool close(int) override { return record("close", true); }

private:
    bool record(const char* request, bool answer)
    {
        requests.add(request);
        return answer;
    }
};

// Volumes are folders in the test's home, entered in an editable mount table; the link under test
// uses that table, a recording volume control and a sleep that only records.
class DeviceFixture : public ::testing::Test
{
protected:
    EditableMountTable mounts;
    RecordingVolumeControl control;
    std::vector<int> sleeps;
    std::unique_ptr<DeviceCommunication> link;

    DeviceFixture() { makeLink(); }
    ~DeviceFixture() override
    {
        link.reset();
        RepositoryHolder::deleteInstance();
    }

    void makeLink()
    {
        link.reset();
        link = std::make_unique<DeviceCommunication>(
            DeviceCommunication::Platform{mounts, control, [this](int milliseconds) { sleeps.push_back(milliseconds); }});
    }

    static juce::File volumeFolder(const juce::String& name)
    {
        return juce::File::getSpecialLocation(juce::File::userHomeDirectory).getChildFile("volumes").getChildFile(name);
    }

    // A product information file with the attributes and a serial number.
    static juce::String deviceSystemXml(const juce::String& attributes = "EDITOR_COMPATIBLE_FLAG=\"002\" SWVERSION=\"1.20\"")
    {
        return "<?xml version=\"1.0\"?>\n<SYSTEM>\n  <PRODUCTINFORMATION " + attributes + " SERIALNUMBER=\"VX-0042\"/>\n</SYSTEM>\n";
    }

    // A removable volume (unless told otherwise) whose root holds ".Vantrelle/system.xml" with the text.
    juce::File mountDevice(const juce::String& name, const juce::String& systemXml = deviceSystemXml(),
                           osal::DriveKind kind = osal::DriveKind::removable, const juce::String& type = "vfat")
    {
        const auto root = volumeFolder(name);
        const auto systemFile = root.getChildFile(".Vantrelle/system.xml");
        systemFile.getParentDirectory().createDirectory();
        systemFile.replaceWithText(systemXml);
        mounts.mount(root.getFullPathName(), type, kind);
        return root;
    }
};
