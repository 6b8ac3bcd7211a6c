/*
 * Vets a settings file before JUCE parses it, and sets aside one that cannot be used by renaming
 * it within its own folder.
 */
#include "foundation/settings/DamagedSettings.h"

#include "foundation/text/BoundedXml.h"

#include <filesystem>
#include <system_error>

namespace settings
{
juce::String settingsReadRefusal(const juce::File& file)
{
    std::error_code error;
    const auto status = std::filesystem::status(file.getFullPathName().toStdString(), error);
    // Must come before the regular-file test, which a missing path would fail too. A status call
    // that errors gives a type that is not regular, so the file is refused.
    if (status.type() == std::filesystem::file_type::not_found)
        return {};
    if (status.type() != std::filesystem::file_type::regular)
        return "it is not a regular file";
    if (!text::xmlNestingWithin(file.loadFileAsString()))
        return "its XML is nested deeper than " + juce::String(text::maxXmlNesting) + " levels";
    return {};
}

juce::File keepDamagedSettingsAside(const juce::File& file, const juce::Time& now)
{
    const auto kept = file.getParentDirectory().getNonexistentChildFile(
        file.getFileName() + ".damaged-" + now.formatted("%Y-%m-%d"), "", false);
    std::error_code error;
    // The target name was free when chosen, which matters because rename replaces an existing file
    // on POSIX systems.
    std::filesystem::rename(file.getFullPathName().toStdString(), kept.getFullPathName().toStdString(), error);
    return error ? juce::File() : kept;
}
} // namespace settings
