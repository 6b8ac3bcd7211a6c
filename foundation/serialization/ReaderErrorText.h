#pragma once

#include <juce_core/juce_core.h>

#include <exception>

// What an archive reader found, for the error text of a load. The archive library ends its stream
// errors with whatever errno held ("No such file or directory", "Success"), left over from some
// earlier call and saying nothing about the text, so those read "malformed or truncated XML";
// every other failure keeps its own text.
juce::String readerErrorText(const std::exception& error);
