/*
 * Chooses an XML file, reads web addresses from it through a boost archive, and keeps one shared
 * record of them. The first getInstance() call builds that record: the constructor picks the file,
 * load() opens it, and the archive calls serialize() to fill the fields one at a time. The chosen
 * path stays in the record, so a later load() reads the same file without consulting the command
 * line again.
 */
#include "webservice/startup/VantStartUpData.h"

#include "foundation/dialogs/MessageBoxService.h"
#include "foundation/errors/RelleException.h"
#include "foundation/files/ResourceFiles.h"
#include "foundation/holders/VantrelleHolder.h"
#include "foundation/logging/Logger.h"

#include <boost/archive/xml_wiarchive.hpp>
#include <boost/archive/xml_woarchive.hpp>
#include <boost/serialization/nvp.hpp>
#include <boost/serialization/string.hpp>
#include <boost/serialization/tracking.hpp>

#include <fstream>
#include <memory>

// The record is read as a plain value: no object tracking attributes are needed in the file.
BOOST_CLASS_TRACKING(VantStartUpData, boost::serialization::track_never)

namespace
{
std::unique_ptr<VantStartUpData>& instance()
{
    static std::unique_ptr<VantStartUpData> record;
    return record;
}

// The file named after "-p", when that text names an XML file that exists; else the empty file.
juce::File alternateFile()
{
    auto* holder = VantrelleHolder::getInstance();
    // The value -1 covers both a null holder and an absent "-p", so the test below also guards the
    // later uses of holder.
    const int index = holder != nullptr ? holder->indexOfCommandLineArgument("-p") : -1;
    if (index < 0)
        return {};
    const juce::String name = holder->getCommandLineArgument(index + 1);
    if (name.isEmpty() || !name.containsIgnoreCase("xml"))
        return {};
    // A relative name is resolved against the executable's folder, not the working directory: "-p
    // test.xml" means test.xml beside the program.
    const juce::File candidate =
        juce::File::getSpecialLocation(juce::File::currentExecutableFile).getParentDirectory().getChildFile(name);
    return candidate.existsAsFile() ? candidate : juce::File();
}

juce::File startUpDataFile()
{
    const juce::File alternate = alternateFile();
    if (alternate == juce::File())
        return juce::File(getResourceFile("vantStartupData.xml"));
    showMessageBox("Alternate Startup Data", alternate.getFullPathName());
    return alternate;
}
} // namespace

VantStartUpData& VantStartUpData::getInstance()
{
    auto& record = instance();
    // The pointer is assigned only after the constructor returns, so a throw from load() leaves it
    // null.
    if (record == nullptr)
        record = std::make_unique<VantStartUpData>(true);
    return *record;
}

// The file is chosen even when loadNow is false, so the alternate file's message box can appear
// without anything being read.
VantStartUpData::VantStartUpData(bool loadNow) : VantStartUpData(startUpDataFile(), loadNow) {}

VantStartUpData::VantStartUpData(const juce::File& file, bool loadNow) : file(file)
{
    if (loadNow)
        load();
}

void VantStartUpData::load()
{
    if (!file.existsAsFile())
    {
        logError("Cant load file:" + file.getFullPathName());
        throw ResourceErrorException(__FILE__, __LINE__);
    }
    // The missing-file exception is thrown before this block, so it is not caught and reworded
    // here.
    try
    {
        std::wifstream stream(file.getFullPathName().toStdString());
        boost::archive::xml_wiarchive archive(stream);
        archive >> boost::serialization::make_nvp("startUpData", *this);
    }
    catch (const std::exception& failure)
    {
        throw ResourceErrorException(__FILE__, __LINE__).format("Error loading start up data ('%s')", failure.what());
    }
}

template <class Archive>
void VantStartUpData::serialize(Archive& archive, unsigned)
{
    // The macro uses the member's name as the XML element name, so renaming a member or reordering
    // these lines changes the file format.
    archive & BOOST_SERIALIZATION_NVP(CheckVersionUrl);
    archive & BOOST_SERIALIZATION_NVP(UpdateSoftwarePageUrl);
    archive & BOOST_SERIALIZATION_NVP(WebSitePageUrl);
    archive & BOOST_SERIALIZATION_NVP(SignInUrl);
    archive & BOOST_SERIALIZATION_NVP(SendMixScriptUrl);
    archive & BOOST_SERIALIZATION_NVP(SendTrackScriptUrl);
    archive & BOOST_SERIALIZATION_NVP(CancelScriptUrl);
    archive & BOOST_SERIALIZATION_NVP(PauseScriptUrl);
    archive & BOOST_SERIALIZATION_NVP(ResumeScriptUrl);
    archive & BOOST_SERIALIZATION_NVP(CheckPublicationRulesUrl);
    archive & BOOST_SERIALIZATION_NVP(JoinInUrl);
    archive & BOOST_SERIALIZATION_NVP(LostPasswordUrl);
    archive & BOOST_SERIALIZATION_NVP(CheckFirmwareVersionUrl);
    archive & BOOST_SERIALIZATION_NVP(FirmwareDownloadUrl);
    archive & BOOST_SERIALIZATION_NVP(FirmwareDownloadedUrl);
    archive & BOOST_SERIALIZATION_NVP(FirmwareUpgradedUrl);
    archive & BOOST_SERIALIZATION_NVP(BuyVantrelleUrl);
}

// The template body is visible only in this file, so other callers need these instantiations to
// link against.
template void VantStartUpData::serialize(boost::archive::xml_wiarchive&, unsigned);
template void VantStartUpData::serialize(boost::archive::xml_woarchive&, unsigned);
