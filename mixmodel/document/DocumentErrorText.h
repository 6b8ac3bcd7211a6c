#pragma once

#include <juce_core/juce_core.h>

#include <exception>

// "<failure> ('<the exception's text>')", e.g. "Document load error ('input stream error')".
inline juce::String documentErrorText(const char* failure, const std::exception& error)
{
    return juce::String(failure) + " ('" + juce::String(error.what()) + "')";
}
