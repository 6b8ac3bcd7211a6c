#include "foundation/files/ReplaceFile.h"

#include <filesystem>
#include <system_error>

bool replaceFileWith(const juce::File& target, const std::function<bool(const juce::File& beside)>& write)
{
    // The temporary file removes what it wrote, unless the rename took it away.
    const juce::TemporaryFile beside(target);
    if (!write(beside.getFile()))
        return false;
    std::error_code error;
    std::filesystem::rename(beside.getFile().getFullPathName().toStdString(), target.getFullPathName().toStdString(),
                            error);
    return !error;
}
