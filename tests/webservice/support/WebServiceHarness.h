#pragma once

#include "foundation/holders/VantrelleHolder.h"
#include "tests/support/CapturingLogger.h"
#include "tests/support/LoopbackHttpServer.h"
#include "tests/support/RecordingMessageBoxes.h"
#include "webservice/client/Communication.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

// The seventeen keys of the start-up data file, in the file's order.
inline const std::vector<std::string>& startUpDataKeys()
{
    static const std::vector<std::string> keys{
        "CheckVersionUrl", "UpdateSoftwarePageUrl", "WebSitePageUrl", "SignInUrl", "SendMixScriptUrl",
        "SendTrackScriptUrl", "CancelScriptUrl", "PauseScriptUrl", "ResumeScriptUrl", "CheckPublicationRulesUrl",
        "JoinInUrl", "LostPasswordUrl", "CheckFirmwareVersionUrl", "FirmwareDownloadUrl", "FirmwareDownloadedUrl",
        "FirmwareUpgradedUrl", "BuyVantrelleUrl"};
    return keys;
}

// A start-up data file as a boost wide XML archive writes it, with the elements in the order given.
inline void writeStartUpData(const juce::File& file, const std::vector<std::pair<std::string, std::string>>& elements)
{
    juce::String text = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\" ?>\n<!DOCTYPE boost_serialization>\n"
                        "<boost_serialization signature=\"serialization::archive\" version=\"17\">\n"
                        "<startUpData class_id=\"0\" tracking_level=\"0\" version=\"0\">\n";
    for (const auto& [key, value] : elements)
    {
        const juce::String escaped = juce::String::fromUTF8(value.c_str())
                                         .replace("&", "&amp;").replace("<", "&lt;").replace(">", "&gt;")
                                         .replace("\"", "&quot;").replace("'", "&apos;");
        text << "\t<" << key << ">" << escaped << "</" << key << ">\n";
    }
    text << "</startUpData>\n</boost_serialization>\n";
    ASSERT_TRUE(file.replaceWithText(text));
}

// The form fields of a request body as python's urllib.parse.parse_qsl decodes them, order kept.
std::vector<std::pair<std::string, std::string>> decodedFormFields(const std::string& body);

// The requests a server got on one address, e.g. "/SignInUrl".
std::vector<LoopbackHttpServer::Request> requestsOn(const LoopbackHttpServer& server, const std::string& path);

// The web service as the client meets it in a test: the loopback server, named to the program through
// a start-up data file given after "-p" (each address is the server's with the key as its path), the
// boxes, and the log. The start-up data is read once per process, at the client's first request:
// a test that wants other addresses rewrites the file before that.
class WebServiceHarness
{
public:
    WebServiceHarness();
    ~WebServiceHarness();

    // Rewrites the start-up data file with these addresses in place of the server's.
    void overrideAddresses(const std::map<std::string, std::string>& addresses);
    Communication& client() { return *Communication::getInstance(); }
    // Deletes the client (it writes its settings) and closes the settings file, as at program exit.
    void restart();
    // The boxes shown, without the one that names the start-up data file as it is first read.
    std::vector<RecordingMessageBoxes::Shown> shownBoxes() const;
    // The requests the server got on one address, e.g. "/SignInUrl".
    std::vector<LoopbackHttpServer::Request> requestsTo(const std::string& path) const;

    LoopbackHttpServer server;
    RecordingMessageBoxes boxes;
    CapturingLogger log;
    juce::File home;
    juce::File serviceFile;
};
