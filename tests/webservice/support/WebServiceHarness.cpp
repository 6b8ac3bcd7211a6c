/*
 * Sets up and takes down the surroundings of a client under test: message thread, logger, start-up
 * data file and the command line that names that file. The file must be written before the
 * client's first request, and the client must be deleted before the settings are closed, since its
 * destructor writes to them. Helper functions decode form bodies and filter the recorded requests
 * by path.
 */
#include "tests/webservice/support/WebServiceHarness.h"

#include "foundation/settings/UserSettings.h"
#include "tests/support/ToolRunner.h"

std::vector<std::pair<std::string, std::string>> decodedFormFields(const std::string& body)
{
    // Python decodes the body independently of the program's own encoder. The pairs come back as
    // JSON, which keeps order, duplicate names and blank values; an empty body gives an empty
    // array.
    const std::string json = runTool(
        "python3", {"-c",
                    "import sys, json, urllib.parse\n"
                    "print(json.dumps(urllib.parse.parse_qsl(sys.argv[1], keep_blank_values=True)))",
                    body});
    std::vector<std::pair<std::string, std::string>> fields;
    const juce::var pairs = juce::JSON::parse(juce::String::fromUTF8(json.c_str()));
    for (const auto& pair : *pairs.getArray())
        fields.emplace_back(pair[0].toString().toStdString(), pair[1].toString().toStdString());
    return fields;
}

WebServiceHarness::WebServiceHarness()
    : home(juce::File::getSpecialLocation(juce::File::userHomeDirectory)),
      serviceFile(home.getChildFile("service.xml"))
{
    juce::MessageManager::getInstance()->setCurrentThreadAsMessageThread();
    juce::Logger::setCurrentLogger(&log);
    // With no replacements, each key leads to this harness's server, for example "SignInUrl" to
    // "/SignInUrl".
    overrideAddresses({});
    VantrelleHolder::getInstance()->setCommandLine("-p " + serviceFile.getFullPathName());
}

WebServiceHarness::~WebServiceHarness()
{
    // The client saves its settings as it is destroyed, so it has to go before they are closed.
    Communication::deleteInstance();
    settings::closeUserSettings();
    juce::Logger::setCurrentLogger(nullptr);
}

void WebServiceHarness::overrideAddresses(const std::map<std::string, std::string>& addresses)
{
    std::vector<std::pair<std::string, std::string>> elements;
    // Walks the known keys, not the given map, so the file has all of them in the fixed order and
    // a misspelt key in addresses has no effect.
    for (const auto& key : startUpDataKeys())
        elements.emplace_back(key, addresses.count(key) ? addresses.at(key) : server.address("/" + key));
    writeStartUpData(serviceFile, elements);
}

void WebServiceHarness::restart()
{
    Communication::deleteInstance();
    settings::closeUserSettings();
}

std::vector<LoopbackHttpServer::Request> requestsOn(const LoopbackHttpServer& server, const std::string& path)
{
    std::vector<LoopbackHttpServer::Request> matching;
    for (const auto& request : server.requests())
        if (request.path == path)
            matching.push_back(request);
    return matching;
}

std::vector<LoopbackHttpServer::Request> WebServiceHarness::requestsTo(const std::string& path) const
{
    return requestsOn(server, path);
}

std::vector<RecordingMessageBoxes::Shown> WebServiceHarness::shownBoxes() const
{
    std::vector<RecordingMessageBoxes::Shown> shown;
    for (const auto& box : boxes.shown)
        if (box.title != "Alternate Startup Data")
            shown.push_back(box);
    return shown;
}
