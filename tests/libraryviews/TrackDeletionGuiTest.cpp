// Deleting two tracks with their files under the test's display: the rows are clicked and the Delete
// key pressed with xdotool, the program's real dialog confirmed with its trash box ticked; sqlite3
// and the test HOME's trash judge the result.
#include "app/native/AlertWindowMessageBoxes.h"
#include "foundation/osal/Trash.h"
#include "foundation/pool/WorkerPool.h"
#include "foundation/settings/UserSettings.h"
#include "libraryviews/tracks/DeleteTrackDialog.h"
#include "libraryviews/tracks/TrackTableComponent.h"
#include "libraryviews/tracks/TrackViewColumns.h"
#include "musicdb/holders/RepositoryHolder.h"
#include "musicdb/records/TrackColumns.h"
#include "tests/app/ProbeWindow.h"
#include "tests/libraryviews/support/TrackViewFixture.h"
#include "tests/musicdb/support/SqliteTool.h"
#include "tests/support/DialogControlOf.h"
#include "tests/support/MessageLoop.h"
#include "tests/support/ModalUser.h"
#include "tests/support/WindowTestProcess.h"

#include <gtest/gtest.h>

namespace track_deletion_gui
{
constexpr int songCount = 5;

// The first visible window named exactly name within 2 s, or "".
std::string findWindow(const std::string& name)
{
    try
    {
        const auto found = runTool("timeout", {"2", "xdotool", "search", "--sync", "--onlyvisible", "--name", "^" + name + "$"});
        return found.substr(0, found.find('\n'));
    }
    catch (const std::exception&)
    {
        return {};
    }
}

// A computer track view of songCount songs titled "song <n>", each with a file music/song<n>.mp3 of
// its own, in a window of its own with the program's real boxes and dialogs.
class TrackDeletionGui : public testing::Test
{
protected:
    TrackDeletionGui()
    {
        settings::getUserSettings().setValue("reanalyzeDoneOnBrokenFiles", true);
        auto& library = *RepositoryHolder::getComputerRepository();
        {
            ScopedTransaction transaction(library);
            for (int n = 0; n < songCount; ++n)
            {
                const auto file = home.getChildFile("music/song" + juce::String(n) + ".mp3");
                EXPECT_TRUE(file.getParentDirectory().createDirectory() && file.replaceWithText("audio " + juce::String(n)));
                tl::TrackMd track;
                track.title = "song " + juce::String(n);
                track.location = file.getFullPathName();
                track.file_size = 7;
                track.track_flags = 2; // analysed: the analyser leaves the library alone
                library.insertTrack(transaction, track);
            }
            transaction.commit();
        }
        view = parts.makeComputerView(library);
        view->setSort(TrackColumn::title, false);
        window.addAndMakeVisible(*view);
        view->setBounds(window.getLocalBounds());
        windowId = window.show();
    }
    ~TrackDeletionGui() override
    {
        view.reset();
        RepositoryHolder::deleteInstance();
    }

    juce::TableListBox& listBox() { return view->getTrackTable()->getTableListBox(); }
    // The status cell of a row (no text there: a click only selects) in window coordinates.
    juce::Point<int> statusCellOf(int row)
    {
        const auto cell = listBox().getCellPosition(statusColumnId, row, true);
        return cell.getCentre() + window.getLocalPoint(&listBox(), juce::Point<int>());
    }
    std::string rowsInLibrary(const juce::String& titles)
    {
        return sqliteToolQuery(RepositoryHolder::getComputerMusicDbPath().toStdString(),
                               "SELECT count(*) FROM tracks WHERE title IN (" + titles.toStdString() + ")");
    }

    const juce::File home = juce::File::getSpecialLocation(juce::File::userHomeDirectory);
    WindowTestProcess process;
    probe_window::DefaultLook look;
    AlertWindowMessageBoxes boxes;
    TrackViewParts parts;
    probe_window::ProbeWindow window{"Track deletion probe", {40, 40, 900, 400}};
    std::unique_ptr<ComputerTrackLibraryComponent> view;
    std::string windowId;
};

TEST_F(TrackDeletionGui, TwoRowsDeletedWithTheTrashBoxTickedLeaveTheLibraryAndTheirFilesGoToTheTrash)
{
    const auto first = statusCellOf(1), second = statusCellOf(2);
    const auto selectedBoth = [this] { return listBox().getNumSelectedRows() == 2 && listBox().isRowSelected(1) && listBox().isRowSelected(2); };
    bool selected = false, ticked = false;
    std::string dialog;
    ModalUser user([&](ModalUser& u) {
        // Under load an event sent to a window is now and then lost: each step is repeated until
        // its effect shows.
        for (int attempt = 0; attempt < 5 && !selected; ++attempt)
        {
            probe_window::clickWith(windowId, first.x, first.y, 1, {});
            probe_window::clickWith(windowId, second.x, second.y, 1, {"ctrl"});
            selected = ModalUser::waitUntil(selectedBoth);
        }
        if (!selected)
            return;
        for (int attempt = 0; attempt < 5 && dialog.empty(); ++attempt)
        {
            xtools::key(windowId, "Delete");
            dialog = findWindow("remove_track_title");
        }
        if (dialog.empty())
            return;
        u.waitForWindow("remove_track_title");
        const auto box = screenCentreOf(dialog, DeleteTrackDialog::moveToBinBox);
        const auto yes = screenCentreOf(dialog, 1);
        const auto isTicked = [&] { return controlOf<juce::Button>(dialog, DeleteTrackDialog::moveToBinBox)->getToggleState(); };
        for (int attempt = 0; attempt < 5 && !ticked; ++attempt)
        {
            u.mouse("click", box);
            ticked = ModalUser::waitUntil(isTicked);
        }
        if (ticked)
            u.endLoopWith([&] { u.mouse("click", yes); });
    });
    runMessagesUntil([this] { return view->getRowCount() == songCount - 2; }, 60000);
    user.finish();

    ASSERT_TRUE(selected) << "the clicks did not select rows 1 and 2";
    ASSERT_FALSE(dialog.empty()) << "Delete did not open the dialog";
    ASSERT_TRUE(ticked);
    ASSERT_EQ(view->getRowCount(), songCount - 2);
    EXPECT_EQ(rowsInLibrary("'song 1', 'song 2'"), "0");
    EXPECT_EQ(rowsInLibrary("'song 0', 'song 3', 'song 4'"), "3");
    for (int waited = 0; getWorkerThreadPool().getNumJobs() > 0 && waited < 10000; waited += 50)
        juce::Thread::sleep(50);
    const auto trash = osal::userTrashFolder();
    for (const auto* name : {"song1.mp3", "song2.mp3"})
    {
        const auto oldPlace = home.getChildFile(juce::String("music/") + name);
        EXPECT_FALSE(oldPlace.exists()) << name;
        EXPECT_TRUE(trash.getChildFile(juce::String("files/") + name).existsAsFile()) << name;
        juce::StringArray info;
        info.addLines(trash.getChildFile(juce::String("info/") + name + ".trashinfo").loadFileAsString());
        EXPECT_TRUE(info.contains("Path=" + oldPlace.getFullPathName())) << info.joinIntoString("\n");
    }
    EXPECT_TRUE(home.getChildFile("music/song0.mp3").existsAsFile());
}
} // namespace track_deletion_gui
