/*
 * Wraps a text key in a provider that holds its own copy of the key and translates it at each
 * call, so a language switch shows at the next refresh.
 */
#include "foundation/dialogs/ProgressPoolInterface.h"

ProgressTextProvider makeTextKeyProvider(const juce::String& key)
{
    return [key] { return key.isEmpty() ? juce::String() : juce::translate(key); };
}
