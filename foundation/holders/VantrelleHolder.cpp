#include "foundation/holders/VantrelleHolder.h"

JUCE_IMPLEMENT_SINGLETON(VantrelleHolder)

VantrelleHolder::~VantrelleHolder()
{
    clearSingletonInstance();
}

void VantrelleHolder::setCommandLine(const juce::String& text)
{
    commandLineArguments.addTokens(text, " \n\r\t", "\"");
}

juce::String VantrelleHolder::getCommandLineArgument(int index) const
{
    return commandLineArguments[index];
}

int VantrelleHolder::indexOfCommandLineArgument(const juce::String& text) const
{
    return commandLineArguments.indexOf(text);
}

void VantrelleHolder::setVantrelleComponent(IVantrelleComponent* component)
{
    vantrelleComponent = component;
}

IVantrelleComponent* VantrelleHolder::getVantrelleComponent()
{
    const auto* holder = getInstance();
    return holder != nullptr ? holder->vantrelleComponent : nullptr;
}

ISequencerComponent* VantrelleHolder::getMixSequencerComponent()
{
    const auto* holder = getInstance();
    return holder != nullptr ? holder->mixSequencer.load() : nullptr;
}

ISequencerComponent* VantrelleHolder::getPlayerSequencerComponent()
{
    const auto* holder = getInstance();
    return holder != nullptr ? holder->playerSequencer.load() : nullptr;
}
