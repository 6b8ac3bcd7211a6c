#pragma once

#include "app/drawing/AggFonts.h"

#include <juce_core/juce_core.h>

#include <map>

namespace lm
{
// The installed languages, the current one, and the FreeType font that AGG text is drawn with.
// Every text the user sees is a key translated at the moment it is shown (JUCE's TRANS); before a
// language is set, and for keys the language lacks, a key translates to itself.
class LanguageManager
{
public:
    // The program's instance over the resource folder "languages" and the system's Arial font,
    // made on first use (message thread) and destroyed at exit.
    static LanguageManager& getInstance();

    // Reads every language file of languagesFolder in file-name order (of two files naming one
    // language, the later wins) and loads fontFile; a font that does not load is logged as
    // "Could not load font: <path>" and leaves getFontFile empty.
    LanguageManager(const juce::File& languagesFolder, const juce::String& fontFile);

    // Selects the named language (with any case), or "English" when the name is empty or not
    // installed, and installs its texts as JUCE's current translations. Throws LanguageLoadError
    // (LanguageLoadError.h) when that file cannot be loaded (no English installed, or the file went away).
    void setLanguage(const juce::String& name);

    // The installed names in order; index receives the current language's position, or -1.
    juce::StringArray getLanguageNames(int& index) const;
    juce::String getCurrentLanguage() const { return currentLanguage; }

    // "en_US", "ja_JP" or "ko_KR" from the first country code of the current translations ("en"
    // without translations); any other code gives "en_US".
    juce::String getLocaleName() const;

    juce::String getFontFile() const { return fontFile; }
    aggfonts::FontEngine& getFontEngine() { return fontEngine; }
    aggfonts::FontCache& getFontCacheManager() { return fontCache; }

private:
    struct IgnoringCase
    {
        bool operator()(const juce::String& a, const juce::String& b) const { return a.compareIgnoreCase(b) < 0; }
    };

    void loadFont(const juce::String& path);

    juce::File languagesFolder;
    std::map<juce::String, juce::File, IgnoringCase> languages;
    std::map<juce::String, juce::String, IgnoringCase> locales;
    juce::String currentLanguage;
    aggfonts::FontEngine fontEngine{32};
    aggfonts::FontCache fontCache{fontEngine, 32};
    juce::String fontFile;
};

// The width in whole pixels (rounded up) of text drawn with fontFile at height: the widths of its
// lines added up, each line ending at a line feed and the blanks after a line feed skipped. 0 when
// the font does not load. Uses the program's font engine.
int measureTextWidth(const juce::String& text, const juce::String& fontFile, double height);
int measureTextWidth(LanguageManager& manager, const juce::String& text, const juce::String& fontFile,
                     double height);
} // namespace lm
