#pragma once

#include <juce_core/juce_core.h>

#include <exception>

// Reports an exception that escaped to the message loop: one error line in the log
// ("<message> <file>:<line>", or "Non-standard error, <file>:<line>" without an exception object)
// and a translated warning box chosen by the exception's type; a language that cannot be loaded gets
// its built-in English box.
void reportUnhandledException(const std::exception* e, const juce::String& sourceFile, int line);
