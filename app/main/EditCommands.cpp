// The Edit menu's commands.
#include "app/main/MainCommands.h"

#include "app/VantrelleComponent.h"
#include "app/commands/CommandIds.h"
#include "app/main/CommandTargets.h"
#include "app/preferences/PreferencesNativeDialog.h"
#include "foundation/holders/ILibraryComponent.h"
#include "foundation/holders/IMixLibraryComponent.h"
#include "foundation/holders/IPanelComponents.h"
#include "foundation/holders/ITrackLibraryComponent.h"
#include "foundation/holders/VantrelleHolder.h"
#include "mixmodel/clip/TimeStretchMode.h"
#include "mixmodel/clipboard/CopyManager.h"
#include "mixmodel/undo/JuceUndoManager.h"

namespace
{
using namespace commandids;

// The rows of any view that can select all or none.
template <typename View>
void selectRowsOf(View* view, bool all)
{
    // Accepting null here lets selectRows() pass on whatever the lookups return, without a test in
    // each case.
    if (view == nullptr)
        return;
    if (all)
        view->selectAll();
    else
        view->deselectAll();
}

ILibraryComponent* deviceLibrary()
{
    // Two steps can come up empty: there may be no holder, or a holder without a library. Both
    // give null to the caller.
    auto* holder = VantrelleHolder::getDeviceLibraryHolderComponent();
    return holder != nullptr ? holder->getLibraryComponent() : nullptr;
}
} // namespace

bool MainCommands::performEditCommand(int commandId)
{
    // Fetched before the switch, so the undo manager is obtained for each id that reaches this
    // group, including those that end in default.
    auto& undoManager = *JuceUndoManager::getInstance();
    switch (commandId)
    {
    case timeStretch:
    case pitch:
        // The two ids work as a pair over one shared flag: timeStretch stores true and pitch
        // stores false. MainCommandState::isTimeStretchOn() reads the same flag, hence the menu
        // refresh that follows.
        timeStretchEnabled = commandId == timeStretch;
        main.menuItemsChanged();
        return true;
    case undo:
        // With nothing to undo the command still counts as handled; returning false would make
        // perform() offer the id to the remaining groups.
        if (undoManager.canUndo())
            undoManager.undo();
        return true;
    case redo:
        if (undoManager.canRedo())
            undoManager.redo();
        return true;
    case cut:
        CopyManager::getInstance()->cut();
        // canCut(), canCopy() and canPaste() of the command state ask the same CopyManager, so the
        // menus are refreshed after each clipboard operation.
        main.menuItemsChanged();
        return true;
    case copy:
        CopyManager::getInstance()->copy();
        main.menuItemsChanged();
        return true;
    case paste:
        CopyManager::getInstance()->paste();
        main.menuItemsChanged();
        return true;
    case deleteSelection:
        // Deleting goes through the main component, which also answers canDeleteSelected(), and
        // not through the clipboard.
        main.deleteSelected();
        main.menuItemsChanged();
        return true;
    case selectAll:
    case selectNone:
        selectRows(commandId == selectAll);
        return true;
    case preferences:
        showPreferences();
        return true;
    default:
        return false;
    }
}

void MainCommands::selectRows(bool all)
{
    // May be null, so the three device cases below test it before asking for a view, and the view
    // they get may be null as well.
    auto* device = deviceLibrary();
    switch (main.getFocusedMainPane())
    {
    case MainPane::computerTrackLibrary:
        return selectRowsOf(VantrelleHolder::getComputerTrackLibraryComponent(), all);
    case MainPane::computerMixLibrary:
        return selectRowsOf(computerMixLibrary(), all);
    case MainPane::computerCaseLibrary:
        return selectRowsOf(computerCaseLibrary(), all);
    case MainPane::caseList:
        return selectRowsOf(main.getCaseListComponent(), all);
    // The mix panel and the play list both act on the mix list, as they do in editSelectedInfo()
    // and revealSelectedFile().
    case MainPane::mixPanel:
    case MainPane::playList:
        return selectRowsOf(main.getMixListComponent(), all);
    case MainPane::deviceTrackLibrary:
        return selectRowsOf(device != nullptr ? device->getTrackLibraryComponent() : nullptr, all);
    case MainPane::deviceMixLibrary:
        return selectRowsOf(device != nullptr ? device->getMixLibraryComponent() : nullptr, all);
    case MainPane::deviceCaseLibrary:
        return selectRowsOf(device != nullptr ? device->getCaseLibraryComponent() : nullptr, all);
    // Panes without a case above, such as the player panel, leave every selection alone, yet
    // performEditCommand() still reports the command as handled.
    default:
        return;
    }
}
