/*
 * Derives the popup-menu colours from one base through shadeColour and stores them under JUCE's
 * colour ids, where the inherited drawing code finds them.
 */
#include "app/lookandfeel/PopupMenuLookAndFeel.h"

#include "app/lookandfeel/Shades.h"

PopupMenuLookAndFeel::PopupMenuLookAndFeel(juce::Colour base)
{
    setColour(juce::PopupMenu::backgroundColourId, shadeColour(base, 2));
    setColour(juce::PopupMenu::textColourId, shadeColour(base, 10));
    setColour(juce::PopupMenu::highlightedTextColourId, shadeColour(base, 10));
    setColour(juce::PopupMenu::highlightedBackgroundColourId, shadeColour(base, 12));
}
