/*
 * Keeps the registry behind static getters that callers can use without holding an instance: they
 * ask getInstance() first and answer null when there is no holder. The setters store bare
 * pointers, so an owner has to clear its registration before it is destroyed. The last three
 * getters have no field of their own; they walk from the computer library holder to its view and
 * on to the analyser queue, passing null along from the first missing link.
 */
#include "foundation/holders/VantrelleHolder.h"

#include "foundation/holders/ILibraryComponent.h"
#include "foundation/holders/ITrackLibraryComponent.h"

JUCE_IMPLEMENT_SINGLETON(VantrelleHolder)

VantrelleHolder::~VantrelleHolder()
{
    // Resets JUCE's static instance pointer, so that later lookups do not reach the deleted
    // holder.
    clearSingletonInstance();
}

void VantrelleHolder::setCommandLine(const juce::String& text)
{
    // Tokens are appended, so a second call extends the list and leaves earlier indices unchanged.
    // The text -x "my file" gives two tokens, and a search for the second must include its quotes.
    commandLineArguments.addTokens(text, " \n\r\t", "\"");
}

juce::String VantrelleHolder::getCommandLineArgument(int index) const
{
    // StringArray does the range check itself, so the result alone cannot tell a missing argument
    // from an empty token.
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
    // This field is a plain pointer without atomic access, so registering and reading it must stay
    // on one thread.
    return holder != nullptr ? holder->vantrelleComponent : nullptr;
}

ISequencerComponent* VantrelleHolder::getMixSequencerComponent()
{
    const auto* holder = getInstance();
    // The atomic load lets the audio thread read the pointer while another thread replaces it; it
    // does not extend the sequencer's lifetime.
    return holder != nullptr ? holder->mixSequencer.load() : nullptr;
}

ISequencerComponent* VantrelleHolder::getPlayerSequencerComponent()
{
    const auto* holder = getInstance();
    return holder != nullptr ? holder->playerSequencer.load() : nullptr;
}

void VantrelleHolder::setComputerLibraryHolderComponent(IComputerLibraryHolderComponent* holder)
{
    computerLibraryHolder = holder;
}

IComputerLibraryHolderComponent* VantrelleHolder::getComputerLibraryHolderComponent()
{
    const auto* holder = getInstance();
    return holder != nullptr ? holder->computerLibraryHolder : nullptr;
}

void VantrelleHolder::setDeviceLibraryHolderComponent(IDeviceLibraryHolderComponent* holder)
{
    deviceLibraryHolder.store(holder);
}

IDeviceLibraryHolderComponent* VantrelleHolder::getDeviceLibraryHolderComponent()
{
    const auto* holder = getInstance();
    return holder != nullptr ? holder->deviceLibraryHolder.load() : nullptr;
}

void VantrelleHolder::setMixComponent(IMixComponent* panel)
{
    mixPanel = panel;
}

IMixComponent* VantrelleHolder::getMixComponent()
{
    const auto* holder = getInstance();
    return holder != nullptr ? holder->mixPanel : nullptr;
}

void VantrelleHolder::setPlayerComponent(IPlayerComponent* panel)
{
    playerPanel = panel;
}

IPlayerComponent* VantrelleHolder::getPlayerComponent()
{
    const auto* holder = getInstance();
    return holder != nullptr ? holder->playerPanel : nullptr;
}

void VantrelleHolder::setMixListComponent(IMixListComponent* list)
{
    mixList = list;
}

IMixListComponent* VantrelleHolder::getMixListComponent()
{
    const auto* holder = getInstance();
    return holder != nullptr ? holder->mixList : nullptr;
}

ILibraryComponent* VantrelleHolder::getComputerLibraryComponent()
{
    auto* computer = getComputerLibraryHolderComponent();
    return computer != nullptr ? computer->getLibraryComponent() : nullptr;
}

IComputerTrackLibraryComponent* VantrelleHolder::getComputerTrackLibraryComponent()
{
    auto* computer = getComputerLibraryHolderComponent();
    return computer != nullptr ? computer->getTrackLibraryComponent() : nullptr;
}

ITrackAnalyzerQueue* VantrelleHolder::getTrackAnalyzerQueue()
{
    auto* tracks = getComputerTrackLibraryComponent();
    return tracks != nullptr ? tracks->getTrackAnalyzerQueue() : nullptr;
}
