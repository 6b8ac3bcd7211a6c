/*
 * Walks a folder tree with opendir and readdir and sorts what it meets into usable files and names
 * that are not valid UTF-8. listFilesBelow hands one visited set and one result to the recursive
 * listInto, which fills both. fileKindOf is a separate query on a single path.
 */
#include "foundation/osal/FolderFiles.h"

#include <dirent.h>
#include <sys/stat.h>

#include <climits>
#include <memory>
#include <set>
#include <string>
#include <utility>

namespace osal
{
namespace
{
using FolderIdentity = std::pair<dev_t, ino_t>;

// The name's bytes with every byte outside printable ASCII shown as "\xNN".
juce::String escapedName(const std::string& name)
{
    juce::String escaped;
    // Byte 0x0a gives "a" from toHexString, padded to "\x0a".
    for (const unsigned char c : name)
        escaped += (c >= 0x20 && c < 0x7f) ? juce::String::charToString(static_cast<juce::juce_wchar>(c))
                                           : "\\x" + juce::String::toHexString(static_cast<int>(c)).paddedLeft('0', 2);
    return escaped;
}

void listInto(const std::string& folder, std::set<FolderIdentity>& visited, FolderFiles& found)
{
    const std::unique_ptr<DIR, int (*)(DIR*)> directory(opendir(folder.c_str()), closedir);
    if (directory == nullptr)
        return;
    while (const dirent* entry = readdir(directory.get()))
    {
        const std::string name = entry->d_name;
        if (name == "." || name == "..")
            continue;
        const std::string path = (folder.ends_with('/') ? folder : folder + "/") + name;
        // Tested before stat, so a folder with such a name is reported but not entered.
        if (!juce::CharPointer_UTF8::isValidString(name.c_str(), INT_MAX))
        {
            found.unconvertibleNames.add(escapedName(path));
            continue;
        }
        struct stat status;
        // A dangling link fails stat and is therefore listed among the files.
        if (stat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode))
        {
            // Device and inode name a folder whatever path leads to it, so a link back to a parent
            // ends the recursion here.
            if (visited.insert({status.st_dev, status.st_ino}).second)
                listInto(path, visited, found);
            continue;
        }
        found.files.emplace_back(juce::String::fromUTF8(path.c_str()));
    }
}
} // namespace

FileKind fileKindOf(const juce::File& file)
{
    struct stat status;
    if (stat(file.getFullPathName().toRawUTF8(), &status) != 0)
        return FileKind::missing;
    if (S_ISREG(status.st_mode))
        return FileKind::regular;
    return S_ISDIR(status.st_mode) ? FileKind::folder : FileKind::other;
}

FolderFiles listFilesBelow(const juce::File& folder)
{
    FolderFiles found;
    std::set<FolderIdentity> visited;
    const std::string root = folder.getFullPathName().toStdString();
    struct stat status;
    // Without this entry a link to the start folder would list its contents twice.
    if (stat(root.c_str(), &status) == 0)
        visited.insert({status.st_dev, status.st_ino});
    listInto(root, visited, found);
    return found;
}
} // namespace osal
