#pragma once

#include <juce_core/juce_core.h>

#include <exception>
#include <string>

// A clip that cannot open its track. The text is the message, followed by " (local ID = <id>)"
// when a library id other than -1 is given.
class AudioClipException : public std::exception
{
public:
    explicit AudioClipException(const juce::String& message, juce::int64 libraryId = -1);
    ~AudioClipException() override = default;

    // The text as UTF-8.
    const char* what() const noexcept override { return text.c_str(); }

private:
    std::string text;
};
