#pragma once

#include <juce_core/juce_core.h>

#include <string>

namespace boost::serialization
{
class access;
}

// The seventeen web-service addresses, read once from the resource file "vantStartupData.xml" (or
// the file named after "-p" on the command line). No address is compiled into the program. The
// file is a boost wide XML archive: the item "startUpData", class version 0, with one element per
// address in the order of serialize().
class VantStartUpData
{
public:
    // The process's record, made on first call (message thread). A failed construction keeps
    // nothing, so the next call tries again. Throws ResourceErrorException.
    static VantStartUpData& getInstance();

    // The resource file, or the "-p" file, read now when loadNow is set.
    explicit VantStartUpData(bool loadNow);
    // A given file, for tools that read another record.
    VantStartUpData(const juce::File& file, bool loadNow);

    // Reads the file into the addresses. Throws ResourceErrorException: without a message when the
    // file is missing, with "Error loading start up data ('<reason>')" when it is not such an archive.
    void load();

    juce::String getCheckVersionUrl() const { return juce::String(CheckVersionUrl.c_str()); }
    juce::String getUpdateSoftwarePageUrl() const { return juce::String(UpdateSoftwarePageUrl.c_str()); }
    juce::String getWebSitePageUrl() const { return juce::String(WebSitePageUrl.c_str()); }
    juce::String getSignInUrl() const { return juce::String(SignInUrl.c_str()); }
    juce::String getSendMixScriptUrl() const { return juce::String(SendMixScriptUrl.c_str()); }
    juce::String getSendTrackScriptUrl() const { return juce::String(SendTrackScriptUrl.c_str()); }
    juce::String getCancelScriptUrl() const { return juce::String(CancelScriptUrl.c_str()); }
    juce::String getPauseScriptUrl() const { return juce::String(PauseScriptUrl.c_str()); }
    juce::String getResumeScriptUrl() const { return juce::String(ResumeScriptUrl.c_str()); }
    juce::String getCheckPublicationRulesUrl() const { return juce::String(CheckPublicationRulesUrl.c_str()); }
    juce::String getJoinInUrl() const { return juce::String(JoinInUrl.c_str()); }
    juce::String getLostPasswordUrl() const { return juce::String(LostPasswordUrl.c_str()); }
    juce::String getCheckFirmwareVersionUrl() const { return juce::String(CheckFirmwareVersionUrl.c_str()); }
    juce::String getFirmwareDownloadUrl() const { return juce::String(FirmwareDownloadUrl.c_str()); }
    juce::String getFirmwareDownloadedUrl() const { return juce::String(FirmwareDownloadedUrl.c_str()); }
    juce::String getBuyVantrelleUrl() const { return juce::String(BuyVantrelleUrl.c_str()); }

    // Reads or writes the addresses, element by element in the file's order.
    template <class Archive>
    void serialize(Archive& archive, unsigned version);

private:
    std::wstring UpdateSoftwarePageUrl;
    std::wstring CheckVersionUrl;
    std::wstring WebSitePageUrl;
    std::wstring SignInUrl;
    std::wstring SendMixScriptUrl;
    std::wstring SendTrackScriptUrl;
    std::wstring CancelScriptUrl;
    std::wstring JoinInUrl;
    std::wstring LostPasswordUrl;
    std::wstring BuyVantrelleUrl;
    std::wstring PauseScriptUrl;
    std::wstring ResumeScriptUrl;
    std::wstring CheckFirmwareVersionUrl;
    std::wstring FirmwareDownloadUrl;
    std::wstring FirmwareDownloadedUrl;
    std::wstring FirmwareUpgradedUrl; // read and kept: no request uses it
    std::wstring CheckPublicationRulesUrl;
    juce::File file;
};
