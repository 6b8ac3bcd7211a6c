/*
 * Compares normalised path texts by prefix, so symbolic links are not followed.
 */
#include "foundation/files/PathInside.h"

#include <filesystem>

juce::String lexicallyNormalPath(const juce::String& path)
{
    return juce::String(std::filesystem::path(path.toStdString()).lexically_normal().string());
}

bool isInside(const juce::String& path, const juce::String& folder)
{
    const std::string normalPath = lexicallyNormalPath(path).toStdString();
    std::string normalFolder = lexicallyNormalPath(folder).toStdString();
    // Without the closing separator "/music2/a" would count as inside "/music".
    if (!normalFolder.empty() && normalFolder.back() != '/')
        normalFolder += '/';
    // The length test excludes the folder itself, also when written with a trailing separator, as
    // "/music/" is.
    return normalPath.size() > normalFolder.size() && normalPath.compare(0, normalFolder.size(), normalFolder) == 0;
}
