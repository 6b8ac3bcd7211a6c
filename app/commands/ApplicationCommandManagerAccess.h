#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The application command manager, reached by menus, buttons and the main component: set by the
// application right after it creates the manager, cleared at shut-down. Message thread only.
juce::ApplicationCommandManager* getApplicationCommandManager();
void setApplicationCommandManager(juce::ApplicationCommandManager* manager);
