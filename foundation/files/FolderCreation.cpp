/*
 * Leaves the creation to the standard library, then looks at the disk again, because
 * create_directories also returns false for a folder that already existed.
 */
#include "foundation/files/FolderCreation.h"

#include <filesystem>
#include <system_error>

bool createFolderTree(const juce::File& folder)
{
    std::error_code error;
    std::filesystem::create_directories(folder.getFullPathName().toStdString(), error);
    return !error && folder.isDirectory();
}
