/*
 * Builds the whole text once at construction, so what() can hand out a stored pointer.
 */
#include "mixmodel/clip/AudioClipException.h"

AudioClipException::AudioClipException(const juce::String& message, juce::int64 libraryId)
{
    juce::String full = message;
    if (libraryId != -1)
        full << " (local ID = " << libraryId << ")";
    text = full.toStdString();
}
