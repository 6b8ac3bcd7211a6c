/*
 * Moves the persisted iTunes choices between the struct's atomics and one XML element in the user
 * settings. Loading and saving walk the same table, so a choice added there is both read and
 * written.
 */
#include "exchange/itunes/ITunesImportSettings.h"

#include "foundation/settings/SettingsKeys.h"
#include "foundation/settings/UserSettings.h"
#include "foundation/text/BoundedXml.h"

namespace
{
// The pointer to member lets one loop reach a different atomic for each row.
struct Attribute
{
    const char* name;
    std::atomic<bool> ITunesImportSettings::*member;
};

const Attribute attributes[] = {
    {"importTracks", &ITunesImportSettings::importTracks},
    {"importPlaylists", &ITunesImportSettings::importPlaylists},
    {"lookForiTunes", &ITunesImportSettings::lookForITunes},
    {"askForImport", &ITunesImportSettings::askForImport},
    {"askForReimport", &ITunesImportSettings::askForReimport},
};
} // namespace

void ITunesImportSettings::load()
{
    juce::String error;
    const auto element = text::parseBoundedXml(settings::getUserSettings().getValue(settings::keys::iTunesImport), error);
    if (element == nullptr || !element->hasTagName("iTunes"))
        return;
    // The member's present value is the fallback, so an attribute that is absent keeps what was
    // set before, on a repeated load too.
    for (const Attribute& attribute : attributes)
        (this->*attribute.member) = element->getBoolAttribute(attribute.name, (this->*attribute.member).load());
}

void ITunesImportSettings::save() const
{
    juce::XmlElement element("iTunes");
    for (const Attribute& attribute : attributes)
        element.setAttribute(attribute.name, (this->*attribute.member).load() ? "true" : "false");
    settings::getUserSettings().setValue(settings::keys::iTunesImport, &element);
}
