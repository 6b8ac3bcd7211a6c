/*
 * Formats the dialogs' translated labels, play times and dates.
 */
#include "libraryviews/metadata/MetaDataTexts.h"

void setMetaDataLabels(juce::NativeDialog& dialog, const std::vector<MetaDataLabel>& labels)
{
    for (const auto& label : labels)
        dialog.setItemText(label.controlId, juce::translate(label.key) + (label.colon ? ":" : ""));
}

juce::String playTimeText(int seconds)
{
    // Minutes are not split into hours: 3725 seconds give "62:05". abs keeps a negative
    // remainder's sign out of the seconds.
    return juce::String(seconds / 60) + ":" + juce::String(std::abs(seconds % 60)).paddedLeft('0', 2);
}

juce::String dateText(juce::int64 milliseconds)
{
    return juce::Time(milliseconds).formatted("%Y-%m-%d");
}
