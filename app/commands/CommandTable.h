#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <vector>

// One command of the main window as the command manager sees it. The names are translations of the
// command's title key; the default key press is a key code with modifiers (1 shift, 2 ctrl, 4 alt,
// as juce::ModifierKeys counts them), none when the key code is 0.
struct CommandDescriptor
{
    int id = 0;
    juce::String shortName;
    juce::String description;
    juce::String category;
    int flags = 0;
    int keyCode = 0;
    int modifiers = 0;
};

// The 51 commands in table order, in the current language: a command's key is the first character
// of its shortcut key's translation (the key text itself when the language lacks it). Build it again
// after a language change.
std::vector<CommandDescriptor> buildCommandTable();

// The ids of the table, in its order.
juce::Array<juce::CommandID> commandIdsOf(const std::vector<CommandDescriptor>& table);

// Fills info from the descriptor of its id: names, category, flags and the default key press.
// False when the table has no such command.
bool fillCommandInfo(const std::vector<CommandDescriptor>& table, juce::CommandID id,
                     juce::ApplicationCommandInfo& info);
