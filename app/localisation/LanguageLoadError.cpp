/*
 * Builds the two English messages through one private constructor, which stores the text twice: in
 * std::runtime_error for what(), and as a juce::String for boxMessage().
 */
#include "app/localisation/LanguageLoadError.h"

namespace lm
{
namespace
{
constexpr char reinstall[] = "Please reinstall the software.";
} // namespace

LanguageLoadError::LanguageLoadError(const juce::String& text) : std::runtime_error(text.toStdString()), message(text)
{
}

LanguageLoadError LanguageLoadError::ofFile(const juce::File& file)
{
    return LanguageLoadError("The language file \"" + file.getFullPathName() + "\" cannot be loaded. " + reinstall);
}

LanguageLoadError LanguageLoadError::ofFolder(const juce::File& folder)
{
    return LanguageLoadError("No language file is installed in \"" + folder.getFullPathName() + "\". " + reinstall);
}
} // namespace lm
