#pragma once

#include "tests/support/ToolRunner.h"

#include <juce_core/juce_core.h>

#include <string>
#include <unistd.h>

// Makes a file or folder unwritable even for root (immutable), or for others by its mode; undone
// when it goes. Nothing can then be created in, renamed out of or removed from such a folder.
class ReadOnlyFile
{
public:
    explicit ReadOnlyFile(const juce::File& file) : path(file.getFullPathName().toStdString())
    {
        file.setReadOnly(true);
        if (::access(path.c_str(), W_OK) == 0)
            immutable = runToolQuietly("chattr", {"+i", path});
    }
    ~ReadOnlyFile()
    {
        if (immutable)
            runToolQuietly("chattr", {"-i", path});
        juce::File(path).setReadOnly(false);
    }
    bool holds() const { return ::access(path.c_str(), W_OK) != 0; }

private:
    std::string path;
    bool immutable = false;
};
