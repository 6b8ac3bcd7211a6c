/*
 * Answers the device holder's questions from the process-wide device link, web client and start-up
 * data, and opens web addresses in the browser. The services object keeps no state and fetches the
 * instance at each call.
 */
#include "libraryviews/frames/DeviceHolderServices.h"

#include "exchange/device/DeviceCommunication.h"
#include "foundation/logging/Logger.h"
#include "foundation/osal/ProcessLauncher.h"
#include "webservice/client/Communication.h"
#include "webservice/startup/VantStartUpData.h"

namespace
{
class ProgramDeviceHolderServices : public DeviceHolderServices
{
public:
    DeviceCommunication& getDevice() override { return *DeviceCommunication::getInstance(); }
    juce::int64 getDeviceFreeBytes() override
    {
        // The folder path is asked for each time, so the figure follows the current mount. JUCE
        // gives 0 when it cannot find the free space, which makes a copy look too large.
        return juce::File(getDevice().getDeviceFolderPath()).getBytesFreeOnVolume();
    }
    void checkDeviceFirmware() override { Communication::getInstance()->checkDeviceFirmware(); }
    bool isDownloadingFirmware() override { return Communication::getInstance()->isDownloadingFirmware(); }
    void cancelFirmwareDownload() override { Communication::getInstance()->cancelFirmwareDownload(); }
    bool isNewerProgramKnown() override
    {
        auto* web = Communication::getInstance();
        return web->isNewerVersion(web->getLatestVersion());
    }
    juce::String getBuyVantrelleUrl() override { return VantStartUpData::getInstance().getBuyVantrelleUrl(); }
    juce::String getUpdateSoftwarePageUrl() override
    {
        return VantStartUpData::getInstance().getUpdateSoftwarePageUrl();
    }
};
} // namespace

std::unique_ptr<DeviceHolderServices> makeProgramDeviceHolderServices()
{
    return std::make_unique<ProgramDeviceHolderServices>();
}

void openWebAddress(const juce::String& address)
{
    // A failed start is only logged; the caller gets no result.
    if (!osal::startProgram({"xdg-open", address.toStdString()}))
        logError("xdg-open could not be started for " + address);
}
