/*
 * Indexes the installed files by the language name each declares, keeping only their paths;
 * setLanguage parses the chosen file again and installs its texts for the whole process. The font
 * engine and cache are shared by drawing and measuring. measureTextWidth leaves the engine on its
 * own font and height, so text drawn next with that engine needs its own load first.
 */
#include "app/localisation/LanguageManager.h"

#include "app/localisation/LanguageFile.h"
#include "app/localisation/LanguageLoadError.h"
#include "app/native/SystemFonts.h"
#include "foundation/files/ResourceFiles.h"
#include "foundation/logging/Logger.h"

#include <cmath>
#include <stdexcept>

namespace lm
{
namespace
{
// The look and feel's default text height.
constexpr double defaultFontHeight = 11.0;
} // namespace

LanguageManager& LanguageManager::getInstance()
{
    static LanguageManager instance(juce::File(getResourceFile("languages")), native::arialFontFile());
    return instance;
}

LanguageManager::LanguageManager(const juce::File& folder, const juce::String& fontFilePath) : languagesFolder(folder)
{
    auto files = languagesFolder.findChildFiles(juce::File::findFiles, false, "*");
    files.sort();
    for (const auto& file : files)
        if (const auto parsed = loadLanguageFile(file); parsed != nullptr && parsed->getLanguageName().isNotEmpty())
            languages[parsed->getLanguageName()] = file;
    loadFont(fontFilePath);
    // getLocaleName falls back on the "en" entry with at(), which would throw if it were removed.
    locales = {{"en", "en_US"}, {"jp", "ja_JP"}, {"kr", "ko_KR"}};
}

void LanguageManager::loadFont(const juce::String& path)
{
    // A false result and an exception end in the same log line, so languages still work without a
    // font.
    try
    {
        if (aggfonts::loadFont(fontEngine, path, defaultFontHeight))
        {
            fontFile = path;
            return;
        }
    }
    catch (...)
    {
    }
    logError("Could not load font: " + path);
    fontFile.clear();
}

void LanguageManager::setLanguage(const juce::String& name)
{
    const auto found = languages.find(name);
    // Keeps the caller's spelling: "german" stays so even if the file says "German", which is why
    // getLanguageNames compares without case.
    currentLanguage = name.isEmpty() || found == languages.end() ? juce::String("English") : name;
    // Looked up again because the name may now be the English fallback, which need not be
    // installed.
    const auto entry = languages.find(currentLanguage);
    if (entry == languages.end())
        throw LanguageLoadError::ofFolder(languagesFolder);
    auto translations = loadLanguageFile(entry->second);
    if (translations == nullptr)
        throw LanguageLoadError::ofFile(entry->second);
    // JUCE takes ownership and deletes the mappings it held before.
    juce::LocalisedStrings::setCurrentMappings(translations.release());
}

juce::StringArray LanguageManager::getLanguageNames(int& index) const
{
    juce::StringArray names;
    index = -1;
    for (const auto& [name, file] : languages)
    {
        // Tested before the name is added, so the size is the position it will get.
        if (name.equalsIgnoreCase(currentLanguage))
            index = names.size();
        names.add(name);
    }
    return names;
}

juce::String LanguageManager::getLocaleName() const
{
    juce::String code = "en";
    if (const auto* current = juce::LocalisedStrings::getCurrentMappings();
        current != nullptr && !current->getCountryCodes().isEmpty())
        code = current->getCountryCodes()[0];
    const auto found = locales.find(code);
    return found != locales.end() ? found->second : locales.at("en");
}

int measureTextWidth(const juce::String& text, const juce::String& fontFile, double height)
{
    return measureTextWidth(LanguageManager::getInstance(), text, fontFile, height);
}

int measureTextWidth(LanguageManager& manager, const juce::String& text, const juce::String& fontFile,
                     double height)
{
    double width = 0.0;
    // With no quote characters given, a line feed between quotation marks splits too. Empty text
    // yields no lines and a width of 0.
    const auto lines = juce::StringArray::fromTokens(text, "\n", "");
    for (int i = 0; i < lines.size(); ++i)
    {
        if (!aggfonts::loadFont(manager.getFontEngine(), fontFile, height))
            return 0;
        const auto line = i == 0 ? lines[i] : lines[i].trimStart();
        width += aggfonts::advanceWidth(manager.getFontCacheManager(), line);
    }
    // Rounded once, after the sum: lines of 30.2 and 20.1 give 51, not 52.
    return static_cast<int>(std::ceil(width));
}
} // namespace lm
