/*
 * Builds the suggested path; ".ogg" is appended rather than swapped in, so "Set 1.5" becomes "Set
 * 1.5.ogg".
 */
#include "exchange/mixexport/MixExportTarget.h"

juce::File proposedMixExportFile(const juce::String& name)
{
    return juce::File::getSpecialLocation(juce::File::userDesktopDirectory)
        .getChildFile(juce::File::createLegalFileName(name) + ".ogg");
}
