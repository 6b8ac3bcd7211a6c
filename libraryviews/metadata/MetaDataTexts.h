#pragma once

#include "foundation/dialogs/NativeDialog.h"

#include <vector>

// The texts the metadata dialogs show besides the fields: translated labels and the read-only facts.

// A static text set to the translation of key, with ":" appended for the labels of the facts.
struct MetaDataLabel
{
    int controlId;
    const char* key;
    bool colon = false;
};

void setMetaDataLabels(juce::NativeDialog& dialog, const std::vector<MetaDataLabel>& labels);

// A play time as minutes and two-digit seconds ("3:07").
juce::String playTimeText(int seconds);
// A stored moment (milliseconds since 1970) as the local date "2024-05-17".
juce::String dateText(juce::int64 milliseconds);
