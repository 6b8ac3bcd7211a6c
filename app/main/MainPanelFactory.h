#pragma once

#include "app/miniwindows/MiniWindowContent.h"
#include "audioengine/playback/OutputDevice.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

class ICaseListComponent;
class IComputerLibraryHolderComponent;
class IDeviceLibraryHolderComponent;
class ILibraryComponent;
class IMixComponent;
class IMixListComponent;
class IPlayerComponent;

// One panel of the main window: the component shown and the face the main component drives (the
// same object seen through its interface).
template <typename Face, typename Shown = juce::Component>
struct MainPanel
{
    std::unique_ptr<Shown> component;
    Face* face = nullptr;
};

// Makes the panels and library holders of the main window, in the order the main component asks for
// them. The program fills it from the library and mix views; tests fill it with fakes. Message thread.
class MainPanelFactory
{
public:
    virtual ~MainPanelFactory() = default;

    // The sound card the audio output opens; null for the program's own.
    virtual std::unique_ptr<vexolin::audioengine::OutputDevice> createOutputDevice() { return nullptr; }
    virtual MainPanel<IComputerLibraryHolderComponent, MiniWindowContent> createComputerLibraryHolder() = 0;
    virtual MainPanel<IDeviceLibraryHolderComponent, MiniWindowContent> createDeviceLibraryHolder() = 0;
    // The panels get the computer library's frame, null while the holder has none.
    virtual MainPanel<IMixComponent> createMixPanel(ILibraryComponent* computerLibrary) = 0;
    virtual MainPanel<IPlayerComponent> createPlayerPanel(ILibraryComponent* computerLibrary) = 0;
    virtual MainPanel<IMixListComponent, MiniWindowContent> createMixList(ILibraryComponent* computerLibrary) = 0;
    virtual MainPanel<ICaseListComponent, MiniWindowContent> createCaseList(ILibraryComponent* computerLibrary) = 0;
};

// The factory the main window builds its content with: the one installed last, else the placeholder
// panels. Installed once at start-up, before the main window.
MainPanelFactory& getMainPanelFactory();
void installMainPanelFactory(std::unique_ptr<MainPanelFactory> factory);
