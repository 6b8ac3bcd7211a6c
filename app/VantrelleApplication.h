#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

class AlertWindowMessageBoxes;
class MainWindow;
class VantrelleLookAndFeel;
namespace timing
{
class MessageThreadTimerDriver;
}
namespace volumes
{
class MachineVolumeWatcher;
}
namespace web
{
class HttpLibraryScope;
}

// The application object: starts the program's services and its main window, reports exceptions
// that escape to the message loop, and shuts everything down in order. One instance at a time.
class VantrelleApplication : public juce::JUCEApplication
{
public:
    VantrelleApplication();
    ~VantrelleApplication() override;

    // A start-up that fails is reported like any escaped exception, then the program ends with exit
    // code 1: it must not keep the single-instance lock without a window.
    void initialise(const juce::String& commandLine) override;
    void shutdown() override;
    const juce::String getApplicationName() override;
    const juce::String getApplicationVersion() override;
    bool moreThanOneInstanceAllowed() override;
    void anotherInstanceStarted(const juce::String& commandLine) override;
    // Quits when the main component allows it (or before it exists).
    void systemRequestedQuit() override;
    // A shortcut that arrives while none of the program's components has the keyboard (after a box
    // closes, before the window manager hands the focus back) falls back to the application: it goes
    // on to the main window's commands instead of being lost.
    juce::ApplicationCommandTarget* getNextCommandTarget() override;
    void unhandledException(const std::exception* e, const juce::String& sourceFile, int line) override;

private:
    void startUp(const juce::String& commandLine);
    // Reports the failure after its box, the program ends with exit code 1.
    void failStartUp(const std::exception* e, int line);
    void endWithExitCode1();
    void openLog();
    // The computer library opens before the main window, behind the upgrade hook; false when it
    // cannot be opened.
    bool openComputerLibrary();
    void createMainWindow();

    // First made, last released: the web transfers of every thread run inside it.
    std::unique_ptr<web::HttpLibraryScope> httpLibrary;
    std::unique_ptr<MainWindow> mainWindow;
    std::unique_ptr<VantrelleLookAndFeel> lookAndFeel;
    std::unique_ptr<juce::ApplicationCommandManager> commandManager;
    std::unique_ptr<juce::FileLogger> logger;
    std::unique_ptr<AlertWindowMessageBoxes> messageBoxes;
    std::unique_ptr<timing::MessageThreadTimerDriver> timerDriver;
    std::unique_ptr<volumes::MachineVolumeWatcher> volumeWatcher;
};
