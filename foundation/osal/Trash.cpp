#include "foundation/osal/Trash.h"

#include "foundation/osal/UserDataRoot.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

namespace osal
{
namespace
{
constexpr int maximumNameTries = 10000;

// The path as a file URL's path: every byte of its UTF-8 form but the unreserved characters and "/"
// written as "%XX", as the trash rules ask for the "Path=" line.
juce::String percentEncodedPath(const juce::String& path)
{
    static const juce::String kept = "-_.!~*'()/";
    juce::String encoded;
    for (const auto* byte = path.toRawUTF8(); *byte != 0; ++byte)
    {
        const auto c = static_cast<unsigned char>(*byte);
        if (c < 0x80 && (juce::CharacterFunctions::isLetterOrDigit(char(c)) || kept.containsChar(c)))
            encoded << juce::String::charToString(c);
        else
            encoded << "%" << juce::String::toHexString(static_cast<int>(c)).paddedLeft('0', 2).toUpperCase();
    }
    return encoded;
}

// The name of the try'th candidate: the file's own name first, then "name.2.ext", "name.3.ext", ...
juce::String candidateName(const juce::File& file, int attempt)
{
    if (attempt == 1)
        return file.getFileName();
    return file.getFileNameWithoutExtension() + "." + juce::String(attempt) + file.getFileExtension();
}

// Claims the info file: created only when it does not exist yet (O_EXCL), so that two programs
// trashing files of the same name at once never share one. False with errno EEXIST when it is taken.
bool claimInfoFile(const juce::File& info)
{
    const int descriptor = ::open(info.getFullPathName().toRawUTF8(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (descriptor < 0)
        return false;
    ::close(descriptor);
    return true;
}

bool writeInfo(const juce::File& info, const juce::File& original)
{
    juce::FileOutputStream out(info);
    if (!out.openedOk())
        return false;
    out << "[Trash Info]\nPath=" << percentEncodedPath(original.getFullPathName()) << "\nDeletionDate="
        << juce::Time::getCurrentTime().formatted("%Y-%m-%dT%H:%M:%S") << "\n";
    out.flush();
    return out.getStatus().wasOk();
}

// Renames the file into the trash; a file on another file system is copied there and then removed,
// and the copy goes again when the original cannot be removed.
bool moveFile(const juce::File& file, const juce::File& target)
{
    if (std::rename(file.getFullPathName().toRawUTF8(), target.getFullPathName().toRawUTF8()) == 0)
        return true;
    if (errno != EXDEV || file.isDirectory())
        return false;
    if (!file.copyFileTo(target))
        return false;
    if (file.deleteFile())
        return true;
    target.deleteFile();
    return false;
}
} // namespace

juce::File userTrashFolder()
{
    return userDataRoot().getChildFile("Trash");
}

bool moveToTrash(const juce::File& file)
{
    if (!file.exists())
        return false;
    const auto files = userTrashFolder().getChildFile("files");
    const auto infos = userTrashFolder().getChildFile("info");
    if (!files.createDirectory() || !infos.createDirectory())
        return false;
    for (int attempt = 1; attempt <= maximumNameTries; ++attempt)
    {
        const auto name = candidateName(file, attempt);
        const auto target = files.getChildFile(name);
        const auto info = infos.getChildFile(name + ".trashinfo");
        if (target.exists())
            continue;
        if (!claimInfoFile(info))
        {
            if (errno == EEXIST)
                continue;
            return false;
        }
        if (writeInfo(info, file) && moveFile(file, target))
            return true;
        info.deleteFile();
        return false;
    }
    return false;
}
} // namespace osal
