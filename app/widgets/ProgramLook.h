#pragma once

#include "app/VantrelleLookAndFeel.h"

// The program's look and feel as the component sees it, or null when another look is in use (the
// program installs its own as the default at start-up, tests install it themselves). The widgets
// draw their text through it and draw no text without it.
VantrelleLookAndFeel* programLookOf(juce::Component& component);
