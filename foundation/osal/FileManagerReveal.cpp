/*
 * Tries the D-Bus call first and takes a zero result as success; any other result falls back to
 * xdg-open on the parent folder. The path travels to D-Bus as a percent-encoded URI, but to
 * xdg-open as a plain program argument.
 */
#include "foundation/osal/FileManagerReveal.h"

#include "foundation/osal/ProcessLauncher.h"

#include <cstring>

namespace
{
bool isKeptInUri(unsigned char byte)
{
    // The zero test is needed because strchr also matches the terminating null of the string it
    // searches.
    return (byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z') || (byte >= '0' && byte <= '9')
           || (byte != 0 && std::strchr("-._~/", byte) != nullptr);
}

// A file URI whose path keeps only unreserved characters and "/": the URI then needs no quoting
// inside the D-Bus argument text, whatever the path holds.
std::string fileUri(const juce::File& file)
{
    static constexpr char hexDigits[] = "0123456789ABCDEF";
    std::string uri = "file://";
    for (const char c : file.getFullPathName().toStdString())
    {
        // The unsigned cast keeps bytes above 0x7F from giving a negative table index. A blank
        // (0x20) becomes %20, and a multi-byte UTF-8 character is encoded byte by byte.
        const auto byte = static_cast<unsigned char>(c);
        if (isKeptInUri(byte))
            uri += c;
        else
            uri += {'%', hexDigits[byte >> 4], hexDigits[byte & 0xF]};
    }
    return uri;
}

bool showItemOverDBus(const juce::File& file)
{
    // gdbus parses the bracketed text as an array of strings, where a raw apostrophe would end the
    // string early; fileUri turns it into %27. The timeout limits the wait for a file manager that
    // does not answer to five seconds.
    return osal::runProgram({"gdbus", "call", "--session", "--timeout", "5",
                             "--dest", "org.freedesktop.FileManager1",
                             "--object-path", "/org/freedesktop/FileManager1",
                             "--method", "org.freedesktop.FileManager1.ShowItems",
                             "['" + fileUri(file) + "']", ""})
           == 0;
}
} // namespace

void revealInExplorer(const juce::String& path)
{
    const juce::File file(path);
    if (!showItemOverDBus(file))
        osal::startProgram({"xdg-open", file.getParentDirectory().getFullPathName().toStdString()});
}
