/*
 * Runs the program from launch to exit: starts its services, opens the computer library, creates
 * the window, and takes it all down again at shutdown. An exception during start-up, or a library
 * that cannot be opened, ends the program with exit code 1. Quit requests and commands are passed
 * to the main component, which is built after the window, so both paths allow for its absence.
 */
#include "app/VantrelleApplication.h"

#include "app/MainWindow.h"
#include "app/VantrelleComponent.h"
#include "app/VantrelleLookAndFeel.h"
#include "app/commands/ApplicationCommandManagerAccess.h"
#include "app/localisation/LanguageManager.h"
#include "app/native/AlertWindowMessageBoxes.h"
#include "app/startup/LibraryStartUp.h"
#include "app/startup/LogFiles.h"
#include "app/startup/ShutdownFlush.h"
#include "app/startup/UnhandledExceptionReport.h"
#include "app/startup/WorkerThreadOption.h"
#include "audioengine/plugin_host/AudioPluginManager.h"
#include "audioengine/streaming/CaterpillarBlockManager.h"
#include "exchange/itunes/ITunesImportManager.h"
#include "exchange/mep7000/Compatibility.h"
#include "foundation/allocation/AllocatorSystem.h"
#include "foundation/files/DataFolders.h"
#include "foundation/holders/VantrelleHolder.h"
#include "foundation/logging/Logger.h"
#include "foundation/settings/SettingsKeys.h"
#include "foundation/settings/UserSettings.h"
#include "foundation/text/LocaleName.h"
#include "foundation/startup/ApplicationVersion.h"
#include "foundation/timers/MessageThreadTimerDriver.h"
#include "foundation/volumes/MachineVolumeWatcher.h"
#include "musicdb/holders/RepositoryHolder.h"
#include "webservice/startup/VantStartUpData.h"
#include "webservice/upload/HttpLibraryScope.h"

#include <clocale>

VantrelleApplication::VantrelleApplication() : httpLibrary(std::make_unique<web::HttpLibraryScope>())
{
    // Takes only character handling from the user's environment; numbers keep the C locale, so the
    // decimal point stays a point.
    std::setlocale(LC_CTYPE, "");
}

// Defined here because the header only forward-declares types that the unique_ptr members must
// delete.
VantrelleApplication::~VantrelleApplication() = default;

void VantrelleApplication::initialise(const juce::String& commandLine)
{
    try
    {
        startUp(commandLine);
    }
    catch (const std::exception& e)
    {
        // The line number tells the two catches apart in the report, as the second has no
        // exception to describe.
        failStartUp(&e, __LINE__);
    }
    catch (...)
    {
        failStartUp(nullptr, __LINE__);
    }
}

void VantrelleApplication::failStartUp(const std::exception* e, int line)
{
    unhandledException(e, __FILE__, line);
    endWithExitCode1();
}

void VantrelleApplication::endWithExitCode1()
{
    // quit only asks the message loop to end, so shutdown still runs after a failed start-up, with
    // members that may be null.
    setApplicationReturnValue(1);
    quit();
}

void VantrelleApplication::startUp(const juce::String& commandLine)
{
    registerAllocatorSystem();
    timerDriver = std::make_unique<timing::MessageThreadTimerDriver>();
    messageBoxes = std::make_unique<AlertWindowMessageBoxes>();

    VantrelleHolder::getInstance()->setCommandLine(commandLine);
    applyWorkerThreadOption(*VantrelleHolder::getInstance());
    lookAndFeel = std::make_unique<VantrelleLookAndFeel>();
    // JUCE reads the settings when they are first asked for; the log is open by then, so a settings
    // file that cannot be read is logged.
    openLog();
    auto& userSettings = settings::getUserSettings();

    quellor::AudioPluginManager::getInstance();
    vexolin::audioengine::CaterpillarBlockManager::getInstance();
    juce::File(getDataFolderFile("")).createDirectory();

    // A missing setting reads as -1; the default 3 is then written back, so later starts find it.
    int level = userSettings.getIntValue(settings::keys::logLevel, -1);
    if (level == -1)
    {
        level = 3;
        userSettings.setValue(settings::keys::logLevel, level);
    }
    setLogLevel(level);

    // JUCE does not take ownership, so the object stays a member and shutdown clears the default
    // before it is destroyed.
    juce::LookAndFeel::setDefaultLookAndFeel(lookAndFeel.get());
    // Set before the main window is made, because its components fetch translated texts while they
    // are built.
    lm::LanguageManager::getInstance().setLanguage(userSettings.getValue(settings::keys::language));
    localisation::setLocaleNameProvider([] { return lm::LanguageManager::getInstance().getLocaleName(); });
    RepositoryHolder::setDeviceFlushHook(mep7000::exportLibraryIfNeeded);
    if (!openComputerLibrary())
    {
        endWithExitCode1();
        return;
    }
    volumeWatcher = volumes::startWatchingVolumes();
    // The manager must be reachable globally before the window exists, since the content looks it
    // up to register its own commands.
    commandManager = std::make_unique<juce::ApplicationCommandManager>();
    setApplicationCommandManager(commandManager.get());
    createMainWindow();
}

bool VantrelleApplication::openComputerLibrary()
{
    installLibraryUpgradeHook(VantStartUpData::getInstance().getUpdateSoftwarePageUrl());
    return openComputerLibraryAtStartUp();
}

void VantrelleApplication::openLog()
{
    const auto folder = getDataFolder(logsFolder);
    logfiles::deleteOldLogFiles(folder);
    logger = logfiles::openDailyLog(folder, juce::Time::getCurrentTime());
    // JUCE does not own the current logger, so shutdown detaches it before releasing the member.
    juce::Logger::setCurrentLogger(logger.get());
    juce::Logger::writeToLog("Version: " + getApplicationVersion());
    juce::Logger::writeToLog(logfiles::systemReport());
}

void VantrelleApplication::createMainWindow()
{
    try
    {
        // The content is built later by the window's own callback, so this catch covers only the
        // constructor of the frame.
        mainWindow = std::make_unique<MainWindow>(*commandManager);
    }
    catch (...)
    {
        // The qualified call goes straight to JUCE's quit, past the override that asks the main
        // component.
        juce::JUCEApplication::systemRequestedQuit();
    }
}

// The main component's iTunes import thread ends first, so everything it wrote is in the flush.
void VantrelleApplication::shutdown()
{
    if (auto* iTunesImport = VantrelleHolder::getInstance()->getITunesImportManager())
        iTunesImport->stopThread(10000);
    flushComputerRepositoryAtShutdown();
    // The window saves its place and the main component its settings while being destroyed, so the
    // settings and the command manager must still be there.
    mainWindow.reset();
    volumeWatcher.reset();
    setApplicationCommandManager(nullptr);
    commandManager.reset();
    juce::LookAndFeel::setDefaultLookAndFeel(nullptr);
    settings::getUserSettings().setValue(settings::keys::version, 1);
    settings::closeUserSettings();
    messageBoxes.reset();
    timerDriver.reset();
    // The log closes last, so the steps above can still write to it.
    juce::Logger::setCurrentLogger(nullptr);
    logger.reset();
}

const juce::String VantrelleApplication::getApplicationName()
{
    return "Vantrelle Editor";
}

const juce::String VantrelleApplication::getApplicationVersion()
{
    return startup::applicationVersion;
}

bool VantrelleApplication::moreThanOneInstanceAllowed()
{
    return false;
}

// JUCE reports a second launch here; its command line is ignored.
void VantrelleApplication::anotherInstanceStarted(const juce::String&)
{
}

void VantrelleApplication::systemRequestedQuit()
{
    auto* content = mainWindow != nullptr ? mainWindow->getVantrelleComponent() : nullptr;
    if (content == nullptr || content->canQuit())
        juce::JUCEApplication::systemRequestedQuit();
}

juce::ApplicationCommandTarget* VantrelleApplication::getNextCommandTarget()
{
    // Null ends the search for a target, so a command that arrives before the content exists goes
    // no further.
    return mainWindow != nullptr ? mainWindow->getVantrelleComponent() : nullptr;
}

void VantrelleApplication::unhandledException(const std::exception* e, const juce::String& sourceFile, int line)
{
    reportUnhandledException(e, sourceFile, line);
}
