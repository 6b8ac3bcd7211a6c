/*
 * Holds one pointer to the command manager without owning it; the getter returns null until one is
 * stored.
 */
#include "app/commands/ApplicationCommandManagerAccess.h"

namespace
{
juce::ApplicationCommandManager* applicationCommandManager = nullptr;
}

juce::ApplicationCommandManager* getApplicationCommandManager()
{
    return applicationCommandManager;
}

void setApplicationCommandManager(juce::ApplicationCommandManager* manager)
{
    applicationCommandManager = manager;
}
