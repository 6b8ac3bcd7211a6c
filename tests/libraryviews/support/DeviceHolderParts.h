#pragma once

#include "exchange/device/DeviceCommunication.h"
#include "libraryviews/frames/DeviceHolderServices.h"
#include "libraryviews/frames/DeviceLibraryHolderComponent.h"
#include "musicdb/discid/DiscIdDictionary.h"
#include "tests/support/FakeWebBrowser.h"
#include "tests/support/RecordingMessageBoxes.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>
#include <stdexcept>
#include <vector>

// The device holder's link and web service: the test's device link, a free-room figure the test
// sets, and web calls that are counted (the version query answers as told).
class FakeDeviceHolderServices : public DeviceHolderServices
{
public:
    enum class NewerProgram { known, unknown, noReply };

    struct Record
    {
        juce::int64 freeBytes = juce::int64(1) << 40;
        int firmwareChecks = 0, downloadCancels = 0;
        bool downloading = false;
        NewerProgram newer = NewerProgram::unknown;
        juce::String buyUrl = "https://shop.example/buy", updateUrl = "https://shop.example/update";
    };

    FakeDeviceHolderServices(DeviceCommunication& device, Record& record) : device(device), record(record) {}

    DeviceCommunication& getDevice() override { return device; }
    juce::int64 getDeviceFreeBytes() override { return record.freeBytes; }
    void checkDeviceFirmware() override { ++record.firmwareChecks; }
    bool isDownloadingFirmware() override { return record.downloading; }
    void cancelFirmwareDownload() override { ++record.downloadCancels; }
    bool isNewerProgramKnown() override
    {
        if (record.newer == NewerProgram::noReply)
            throw std::runtime_error("no reply");
        return record.newer == NewerProgram::known;
    }
    juce::String getBuyVantrelleUrl() override { return record.buyUrl; }
    juce::String getUpdateSoftwarePageUrl() override { return record.updateUrl; }

private:
    DeviceCommunication& device;
    Record& record;
};

// A device holder over the test's device link, with its boxes and the window requests recorded. The
// first base of a fixture, so that JUCE outlives the rest of it; the fixture destroys the holder.
class DeviceHolderParts
{
public:
    juce::ScopedJuceInitialiser_GUI gui;
    RecordingMessageBoxes boxes;
    FakeDeviceHolderServices::Record web;
    std::vector<bool> windowRequests;
    std::unique_ptr<DeviceLibraryHolderComponent> holder;

    void makeHolder(DeviceCommunication& link, DiscIdDictionary& volumes)
    {
        holder = std::make_unique<DeviceLibraryHolderComponent>(std::make_unique<FakeDeviceHolderServices>(link, web),
                                                                volumes);
        holder->openRequest.connect([this](bool open) { windowRequests.push_back(open); });
    }

    juce::StringArray boxTitles() const
    {
        juce::StringArray titles;
        for (const auto& box : boxes.shown)
            titles.add(box.title);
        return titles;
    }
};
