#pragma once

#include <juce_core/juce_core.h>

#include <functional>

// The name of the user's language as a locale ("en_US"), which the web service is told. The
// language manager lives above the foundation, so the program's start-up installs it as a provider.
namespace localisation
{
// The installed provider's answer, or "en_US" while none is installed.
juce::String getCurrentLocaleName();

// Installs the provider (message thread, at start-up); an empty function removes it.
void setLocaleNameProvider(std::function<juce::String()> provider);
} // namespace localisation
