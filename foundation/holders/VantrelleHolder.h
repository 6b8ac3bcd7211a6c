#pragma once

#include <juce_core/juce_core.h>
#include <juce_events/juce_events.h>

#include <atomic>

class IComputerLibraryHolderComponent;
class IComputerTrackLibraryComponent;
class IDeviceLibraryHolderComponent;
class ILibraryComponent;
class IMixComponent;
class IMixListComponent;
class IPlayerComponent;
class ISequencerComponent;
class IVantrelleComponent;
class ProgressPoolInterface;
class ITrackAnalyzerQueue;
class iTunesImportManager;
class MixExportManager;

// The process-wide holder of the program's command line and of the main window's components and
// panels, which their owners register (plain pointers, null until registered, not owned). Created on
// first use under a lock (a call made while it is being built gets null), deleted with the other
// deleted-at-shutdown objects and never created again afterwards.
class VantrelleHolder : public juce::DeletedAtShutdown
{
public:
    ~VantrelleHolder() override;

    // Appends the tokens of text to the arguments. Blank, line feed, carriage return and tab each end
    // a token, so two in a row give an empty one; a double-quoted part stays in one token together
    // with its quotes.
    void setCommandLine(const juce::String& text);

    // The argument at index, or an empty text when index is negative or not below the count.
    juce::String getCommandLineArgument(int index) const;

    // The first index holding exactly text (with case), or -1.
    int indexOfCommandLineArgument(const juce::String& text) const;

    // The progress panel: a plain pointer, never owned; null until registered.
    void setProgressPoolComponent(ProgressPoolInterface* panel) { progressPool = panel; }
    ProgressPoolInterface* getProgressPoolComponent() const { return progressPool; }
    // The iTunes import manager, registered by itself for its lifetime.
    void setITunesImportManager(iTunesImportManager* manager) { iTunesImport = manager; }
    iTunesImportManager* getITunesImportManager() const { return iTunesImport; }
    // The mix exporter, registered by itself for its lifetime.
    void setMixExportManager(MixExportManager* manager) { mixExporter = manager; }
    MixExportManager* getMixExportManager() const { return mixExporter; }
    void setVantrelleComponent(IVantrelleComponent* component);
    static IVantrelleComponent* getVantrelleComponent();
    // The sequencers of the mix view and of the player view; read on the audio thread for every
    // decoder reply.
    void setMixSequencerComponent(ISequencerComponent* sequencer) { mixSequencer.store(sequencer); }
    static ISequencerComponent* getMixSequencerComponent();
    void setPlayerSequencerComponent(ISequencerComponent* sequencer) { playerSequencer.store(sequencer); }
    static ISequencerComponent* getPlayerSequencerComponent();
    // The library holders and the mix and player panels.
    void setComputerLibraryHolderComponent(IComputerLibraryHolderComponent* holder);
    static IComputerLibraryHolderComponent* getComputerLibraryHolderComponent();
    void setDeviceLibraryHolderComponent(IDeviceLibraryHolderComponent* holder);
    static IDeviceLibraryHolderComponent* getDeviceLibraryHolderComponent();
    void setMixComponent(IMixComponent* panel);
    static IMixComponent* getMixComponent();
    void setPlayerComponent(IPlayerComponent* panel);
    static IPlayerComponent* getPlayerComponent();
    // The play list of the open mix.
    void setMixListComponent(IMixListComponent* list);
    static IMixListComponent* getMixListComponent();
    // Reached through the computer library holder; null while it or the view is missing.
    static ILibraryComponent* getComputerLibraryComponent();
    static IComputerTrackLibraryComponent* getComputerTrackLibraryComponent();
    static ITrackAnalyzerQueue* getTrackAnalyzerQueue();

    JUCE_DECLARE_SINGLETON(VantrelleHolder, true)

private:
    VantrelleHolder() = default;

    juce::StringArray commandLineArguments;
    std::atomic<ProgressPoolInterface*> progressPool{nullptr};
    std::atomic<iTunesImportManager*> iTunesImport{nullptr};
    std::atomic<MixExportManager*> mixExporter{nullptr};
    IVantrelleComponent* vantrelleComponent = nullptr;
    std::atomic<ISequencerComponent*> mixSequencer{nullptr};
    std::atomic<ISequencerComponent*> playerSequencer{nullptr};
    IComputerLibraryHolderComponent* computerLibraryHolder = nullptr;
    std::atomic<IDeviceLibraryHolderComponent*> deviceLibraryHolder{nullptr}; // also the firmware job's
    IMixComponent* mixPanel = nullptr;
    IPlayerComponent* playerPanel = nullptr;
    IMixListComponent* mixList = nullptr;
};
