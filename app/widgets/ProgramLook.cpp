/*
 * Finds the program's look for a component; null when another look applies.
 */
#include "app/widgets/ProgramLook.h"

VantrelleLookAndFeel* programLookOf(juce::Component& component)
{
    return dynamic_cast<VantrelleLookAndFeel*>(&component.getLookAndFeel());
}
