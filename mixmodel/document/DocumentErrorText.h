#pragma once

#include "foundation/serialization/ReaderErrorText.h"

#include <juce_core/juce_core.h>

#include <exception>

// "<failure> ('<what the reader found>')", e.g. "Document load error ('malformed or truncated XML')".
inline juce::String documentErrorText(const char* failure, const std::exception& error)
{
    return juce::String(failure) + " ('" + readerErrorText(error) + "')";
}
