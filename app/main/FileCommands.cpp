// The File menu's commands.
#include "app/main/MainCommands.h"

#include "app/VantrelleComponent.h"
#include "app/catalogue/TestDialogs.h"
#include "app/commands/CommandIds.h"
#include "app/main/CommandTargets.h"
#include "app/main/FirmwareFromFile.h"
#include "app/main/MixAudioExport.h"
#include "app/main/MixDocumentFiles.h"
#include "exchange/device/DeviceCommunication.h"
#include "exchange/drag/DragDescriptions.h"
#include "exchange/packages/MixPackageExport.h"
#include "exchange/packages/MixPackageImport.h"
#include "foundation/dialogs/MessageBoxService.h"
#include "foundation/holders/IMixLibraryComponent.h"
#include "foundation/holders/IPanelComponents.h"
#include "foundation/holders/ITrackLibraryComponent.h"
#include "foundation/holders/VantrelleHolder.h"
#include "musicdb/holders/RepositoryHolder.h"

namespace
{
using namespace commandids;

// The view arrives as a pointer that may be null, and the action gets a reference, so the actions
// need no test of their own. A command whose view is missing does nothing and still counts as
// handled.
template <typename View, typename Action>
void ifPresent(View* view, Action action)
{
    if (view != nullptr)
        action(*view);
}

// Taking the operation as a member pointer lets a command name just the method. The library is
// looked up anew on each call, so no pointer to it is kept between commands.
void onMixLibrary(void (IMixLibraryComponent::*operation)())
{
    ifPresent(computerMixLibrary(), [operation](IMixLibraryComponent& mixes) { (mixes.*operation)(); });
}

// Interface is the view interface that declares the operation (a virtual base of the computer's).
template <typename Interface>
void onComputerTracks(void (Interface::*operation)())
{
    // The member pointer is applied to the object and never converted, because C++ does not allow
    // converting a pointer to a member of a virtual base into one of the derived class. Interface
    // is therefore deduced from the operation that is passed in.
    ifPresent(VantrelleHolder::getComputerTrackLibraryComponent(),
              [operation](IComputerTrackLibraryComponent& tracks) { (tracks.*operation)(); });
}

// The prefab question's answers, by button: the first exports plainly, the second obfuscated; any
// other answer (cancel, no box service) exports nothing.
enum PrefabAnswer
{
    // The values are the button numbers that askPrefabExport() compares with, so they must follow
    // the order of the button texts there.
    plain = 1,
    obfuscated = 2,
};
} // namespace

bool MainCommands::performFileCommand(int commandId)
{
    switch (commandId)
    {
    case newMix:
        ifPresent(computerMixLibrary(), [](IMixLibraryComponent& mixes) { mixes.createNewMix(); });
        return true;
    case editMix:
        onMixLibrary(&IMixLibraryComponent::editCurrentMix);
        return true;
    case saveMix:
        onMixLibrary(&IMixLibraryComponent::saveCurrentMix);
        return true;
    case saveMixAs:
        onMixLibrary(&IMixLibraryComponent::saveCurrentMixAs);
        return true;
    case exportMixDocument:
        exportMixDocumentFile();
        return true;
    case importMix:
        importMixDocumentFile();
        return true;
    case newCase:
        ifPresent(computerCaseLibrary(), [](ICaseLibraryComponent& cases) { cases.createNewCase(); });
        return true;
    case newCaseFromSelection:
        createCaseFromSelection();
        return true;
    case getInfo:
        editSelectedInfo();
        return true;
    case revealFile:
        revealSelectedFile();
        return true;
    case importMusic:
        onComputerTracks(&IComputerTrackLibraryComponent::importDirectory);
        // The command state asks the track library whether it is importing, so the menus are
        // refreshed once the import call returns.
        main.menuItemsChanged();
        return true;
    case importMusicFiles:
        onComputerTracks(&IComputerTrackLibraryComponent::importFiles);
        main.menuItemsChanged();
        return true;
    // Qualified because the method ejectDevice() would otherwise hide the id inside this class.
    case commandids::ejectDevice:
        ejectDevice();
        return true;
    case exportMixAudio:
        // The menus are refreshed only when exportMixAsOgg() returns true. Without an export
        // manager, or when it returns false, the command ends quietly and is still handled.
        if (auto* exporter = VantrelleHolder::getInstance()->getMixExportManager();
            exporter != nullptr && exportMixAsOgg(*exporter))
            main.menuItemsChanged();
        return true;
    case updateFirmware:
        installFirmwareFromFile();
        return true;
    case exportWithTracks:
        askPrefabExport();
        return true;
    case importWithTracks:
        importMixFile(false, {});
        return true;
    // The id and a global function share this name, so the id is taken from its namespace and the
    // call below is marked with a leading "::".
    case commandids::showTestDialogs:
        ::showTestDialogs();
        return true;
    case quit:
        // The application asks the main component whether the open mix may close.
        if (auto* application = juce::JUCEApplication::getInstance())
            application->systemRequestedQuit();
        return true;
    default:
        return false;
    }
}

void MainCommands::createCaseFromSelection()
{
    // The ids are collected before the new case is made, because creating it may change the focus
    // or the selection they are read from.
    std::vector<juce::int64> trackIds;
    switch (main.getFocusedMainPane())
    {
    case MainPane::computerTrackLibrary:
        trackIds = main.getComputerTrackLibrarySelectedTrackIds();
        break;
    case MainPane::caseList:
        trackIds = main.getCaseListSelectedTrackIds();
        break;
    // Other panes leave before createNewCase(), so the command does not produce a case there.
    default:
        return;
    }
    // The tracks travel in the text form used for dragging, which is what addTracksToCaseList()
    // takes. The ids are looked up in the computer repository, as both panes above list tracks of
    // the computer.
    const juce::String description = makeTracksDragDescription(RepositoryHolder::getComputerRepository(), trackIds);
    ifPresent(computerCaseLibrary(), [](ICaseLibraryComponent& cases) { cases.createNewCase(); });
    // No case id is passed, so the order decides where the tracks go: this has to come after
    // createNewCase().
    main.addTracksToCaseList(description);
}

void MainCommands::editSelectedInfo()
{
    // What gets edited depends on the pane: tracks in the track library and in the two lists, a
    // mix in the mix library, a case in the case library. The device panes fall to default and do
    // nothing.
    switch (main.getFocusedMainPane())
    {
    case MainPane::computerTrackLibrary:
        return onComputerTracks(&IComputerTrackLibraryComponent::editSelectedTracksInfo);
    case MainPane::caseList:
        return ifPresent(main.getCaseListComponent(), [](ICaseListComponent& list) { list.editSelectedTracksInfo(); });
    case MainPane::mixPanel:
    case MainPane::playList:
        return ifPresent(main.getMixListComponent(), [](IMixListComponent& list) { list.editSelectedTracksInfo(); });
    case MainPane::computerMixLibrary:
        return onMixLibrary(&IMixLibraryComponent::editSelectedMixInfo);
    case MainPane::computerCaseLibrary:
        return ifPresent(computerCaseLibrary(), [](ICaseLibraryComponent& cases) { cases.editSelectedCaseInfo(); });
    default:
        return;
    }
}

void MainCommands::revealSelectedFile()
{
    // Only panes that list tracks take part. The mix and case libraries, which editSelectedInfo()
    // does handle, end in default here.
    switch (main.getFocusedMainPane())
    {
    case MainPane::computerTrackLibrary:
        return onComputerTracks(&IComputerTrackLibraryComponent::revealSelectedTrackFile);
    case MainPane::caseList:
        return ifPresent(main.getCaseListComponent(), [](ICaseListComponent& list) { list.revealSelectedTrackFile(); });
    case MainPane::mixPanel:
    case MainPane::playList:
        return ifPresent(main.getMixListComponent(), [](IMixListComponent& list) { list.revealSelectedTrackFile(); });
    default:
        return;
    }
}

void MainCommands::ejectDevice()
{
    // Success is silent; the box appears only when the device link reports false.
    if (!DeviceCommunication::getInstance()->ejectDevice())
        showNativeMessageBox(MessageBoxIcon::none, TRANS("could_not_unmount_vantrelle_title"),
                             TRANS("could_not_unmount_vantrelle_message"));
}

void MainCommands::askPrefabExport()
{
    const int answer = showNativeYesNoCancelBox(
        MessageBoxIcon::warning, "Export for prefab mix?",
        "Do you wish to obfuscate the mix document for use in a prefab mix? If you do, you cannot import the mix "
        "using the menu option.",
        TRANS("no"), TRANS("yes"), TRANS("cancel"));
    // Both accepted answers are tested before the comparison is used as the flag: 1 passes false
    // and 2 passes true. Without the test, an answer of 0 would also pass false and export a plain
    // mix.
    if (answer == plain || answer == obfuscated)
        exportCurrentMix(answer == obfuscated);
}
