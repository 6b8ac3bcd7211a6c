#pragma once

#include "app/commands/CommandStateSource.h"

#include <juce_gui_basics/juce_gui_basics.h>

// Applies the state rule of info's command (enabled, ticked, the title that depends on the state)
// to info, which already holds the command's table entry. A command without a rule stays enabled,
// not ticked, with its table title.
void applyCommandStateRule(juce::ApplicationCommandInfo& info, CommandStateSource& state);

// The focused pane drives the player: the player panel, or a track list while it is the player's source.
bool isPlayerContext(CommandStateSource& state);
// The focused pane is the mix panel or the play list.
bool isMixContext(CommandStateSource& state);
