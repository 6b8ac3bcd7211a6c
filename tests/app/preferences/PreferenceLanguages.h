/*
 * Writes two small language files under the user's home directory, then builds a language manager
 * on that folder and selects English. On destruction JUCE's process-wide string mappings are
 * cleared, so no translation outlives the object.
 */
#pragma once

#include "app/localisation/LanguageManager.h"
#include "app/native/SystemFonts.h"

// Languages of the test's own: English and German, each with the title of one menu command.
class PreferenceLanguages
{
public:
    PreferenceLanguages() { manager.setLanguage("English"); }
    ~PreferenceLanguages() { juce::LocalisedStrings::setCurrentMappings(nullptr); }

    // The files are written while this member is initialised, so they exist before the manager
    // receives the folder.
    lm::LanguageManager manager{writeLanguages(), native::arialFontFile()};

private:
    static juce::File writeLanguages()
    {
        const auto folder = juce::File::getSpecialLocation(juce::File::userHomeDirectory).getChildFile("languages");
        folder.createDirectory();
        folder.getChildFile("english.txt")
            .replaceWithText("language: English\ncountries: en\n\"preferences\" = \"Preferences\"\n"
                             "\"menu_item_title_new_mix\" = \"New Mix\"\n");
        folder.getChildFile("german.txt")
            .replaceWithText("language: Deutsch\ncountries: de\n\"preferences\" = \"Einstellungen\"\n"
                             "\"menu_item_title_new_mix\" = \"Neuer Mix\"\n");
        return folder;
    }
};
