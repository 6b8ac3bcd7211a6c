/*
 * Turns the text of a mountinfo table into MountedVolume records. getMountedVolumes first maps
 * device numbers to UUIDs, then reads the table line by line, joins the two by device number and
 * asks findDriveKind for the drive. The table and the UUID folder are read again on each call, so
 * nothing goes stale between calls.
 */
#include "foundation/osal/MountTable.h"

#include <sys/stat.h>
#include <sys/sysmacros.h>

#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <utility>

namespace
{
// mountinfo writes blanks, tabs, line breaks and backslashes in paths as \ooo octal escapes.
std::string unescapeMountPath(const std::string& text)
{
    std::string path;
    for (size_t i = 0; i < text.size(); ++i)
    {
        // In "/media/My\040Disk" the digits 040 are octal for 32, a blank. Adding 3 here and 1 in
        // the loop header steps over all four characters.
        if (text[i] == '\\' && i + 3 < text.size() && std::isdigit(static_cast<unsigned char>(text[i + 1])))
        {
            path += static_cast<char>(std::stoi(text.substr(i + 1, 3), nullptr, 8));
            i += 3;
        }
        else
            path += text[i];
    }
    return path;
}

// The optional fields end at " - ", followed by the file-system type and the mount source.
std::pair<juce::String, juce::String> filesystemTypeAndSourceOf(const std::string& mountInfoLine)
{
    // The number of optional fields varies, so the type is found by the separator: "25 1 8:2 / /
    // rw shared:1 - ext4 /dev/sda2 rw" gives "ext4" and "/dev/sda2". Blanks inside paths are
    // escaped and cannot imitate it.
    const auto separator = mountInfoLine.find(" - ");
    if (separator == std::string::npos)
        return {};
    std::istringstream fields(mountInfoLine.substr(separator + 3));
    std::string type, source;
    fields >> type >> source;
    return {juce::String::fromUTF8(type.c_str()), juce::String::fromUTF8(unescapeMountPath(source).c_str())};
}

// Device number "major:minor" -> file-system UUID.
std::map<std::string, juce::String> uuidsByDevice()
{
    std::map<std::string, juce::String> uuids;
    for (const auto& entry : juce::RangedDirectoryIterator(juce::File("/dev/disk/by-uuid"), false, "*",
                                                          juce::File::findFilesAndDirectories))
    {
        // stat follows the link to the device node, whose st_rdev is the disk's own number: major
        // 8 and minor 17 give the key "8:17", as in the table's third field.
        struct stat node;
        if (stat(entry.getFile().getFullPathName().toRawUTF8(), &node) == 0 && S_ISBLK(node.st_mode))
            uuids[std::to_string(major(node.st_rdev)) + ":" + std::to_string(minor(node.st_rdev))]
                = entry.getFile().getFileName();
    }
    return uuids;
}
} // namespace

namespace osal
{
std::string mountTablePath()
{
    const char* testTable = std::getenv("VANTRELLE_TEST_MOUNT_TABLE");
    return testTable != nullptr && *testTable != '\0' ? testTable : processMountTable;
}

ProcMountTable::ProcMountTable(std::string path) : mountInfoPath(std::move(path))
{
}

std::vector<MountedVolume> ProcMountTable::getMountedVolumes() const
{
    const auto uuids = uuidsByDevice();
    std::vector<MountedVolume> volumes;
    std::ifstream mountInfo(mountInfoPath);
    for (std::string line; std::getline(mountInfo, line);)
    {
        std::istringstream fields(line);
        std::string mountId, parentId, device, rootInFileSystem, mountPoint;
        // A line with fewer than five fields is skipped; a table that cannot be opened gives an
        // empty list.
        if (!(fields >> mountId >> parentId >> device >> rootInFileSystem >> mountPoint))
            continue;
        const auto uuid = uuids.find(device);
        const auto [type, source] = filesystemTypeAndSourceOf(line);
        volumes.push_back({juce::String::fromUTF8(unescapeMountPath(mountPoint).c_str()),
                           uuid == uuids.end() ? juce::String() : uuid->second, type, findDriveKind(source, type),
                           source});
    }
    return volumes;
}
} // namespace osal
