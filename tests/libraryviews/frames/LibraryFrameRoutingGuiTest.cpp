// The computer library frame hands its deletion, deselection and language change to the mix or case
// tab holding the keyboard focus; in a window of the test's display, where a tab can hold it.
#include "analysis/discid/DiscIdManager.h"
#include "libraryviews/cases/CaseLibraryComponent.h"
#include "libraryviews/cases/CaseTableComponent.h"
#include "libraryviews/frames/ComputerLibraryComponent.h"
#include "libraryviews/mixes/MixLibraryComponent.h"
#include "libraryviews/mixes/MixTableComponent.h"
#include "musicdb/holders/RepositoryHolder.h"
#include "musicdb/repository/MusicRepository.h"
#include "tests/app/ProbeWindow.h"
#include "tests/musicdb/support/SqliteTool.h"
#include "tests/support/EditableMountTable.h"
#include "tests/support/RecordingBoxesAndMenus.h"
#include "tests/support/WindowTestProcess.h"

#include <gtest/gtest.h>

#include <functional>

namespace library_frame_routing
{
// A computer library frame over the program's computer library holding one mix and one case.
class LibraryFrameRoutingGui : public testing::Test
{
protected:
    // Prepares one known mix and one known case, then puts a frame over them in a real window. The
    // order matters: old rows are deleted first, the new ones are stored before the tabs refresh,
    // and the window is shown last so that its lists can take the keyboard focus.
    LibraryFrameRoutingGui()
    {
        {
            // The test HOME and the library are the process's: earlier tests leave theirs behind.
            const MusicRepository::WriteLock lock(library);
            for (const auto id : library.queryMixIds(nullptr, {0}, 0))
                library.deleteMix(lock, id);
            for (const auto id : library.queryCaseIds(nullptr, {}, 0))
                library.deleteCase(lock, id);
        }
        // The block above has ended and released the write lock. These inserts are called without
        // one.
        tl::MixMd mix;
        mix.name = "Mix";
        library.insertMix(mix);
        tl::CaseMd box;
        box.name = "Case";
        library.insertCase(box);
        frame = std::make_unique<ComputerLibraryComponent>(library, discIds);
        frame->getMixTab()->refresh();
        frame->getCaseTab()->refresh();
        window.addAndMakeVisible(*frame);
        frame->setBounds(window.getLocalBounds());
        window.show();
    }
    // The frame is declared last and so destroyed before the window. It leaves the window while
    // both are still there.
    ~LibraryFrameRoutingGui() override { window.removeChildComponent(frame.get()); }

    // Asks the database file through the sqlite tool, so a deletion is judged by what was stored
    // and not by what the views show. The answer is text, hence the comparison with "0".
    static std::string count(const std::string& table)
    {
        return sqliteToolQuery(RepositoryHolder::getComputerMusicDbPath().toStdString(),
                               "SELECT count(*) FROM " + table + ";");
    }

    // The process comes first because members are built in declaration order: JUCE, the library
    // and the window all start after it.
    WindowTestProcess process;
    juce::ScopedJuceInitialiser_GUI gui;
    RecordingBoxesAndMenus boxes;
    MusicRepository& library = *RepositoryHolder::getComputerRepository();
    EditableMountTable mounts;
    DiscIdDictionary volumes{mounts};
    DiscIdManager discIds{volumes};
    probe_window::ProbeWindow window{"Library frame routing", {40, 40, 800, 400}};
    std::unique_ptr<ComputerLibraryComponent> frame;
};

TEST_F(LibraryFrameRoutingGui, TheFocusedMixOrCaseTabDeletesDeselectsAndRetitlesForTheFrame)
{
    struct Tab
    {
        const char* table;
        std::function<void()> show;
        // A reference to the table inside the frame's tab, valid for as long as the fixture keeps
        // the frame.
        CustomTableListComponent& rows;
    };
    const std::vector<Tab> tabs{
        {"mixes", [&] { frame->showMixes(); }, *frame->getMixTab()->getMixTable()},
        {"cases", [&] { frame->showCases(); }, frame->getCaseTab()->getCaseTable()},
    };
    for (const Tab& tab : tabs)
    {
        SCOPED_TRACE(tab.table);
        tab.show();
        auto& listBox = tab.rows.getTableListBox();
        listBox.updateContent();
        ASSERT_EQ(tab.rows.getNumRows(), 1);
        listBox.grabKeyboardFocus();
        // Focus may arrive some messages later, so the test waits up to five seconds. The frame
        // picks the tab by focus, and without it the checks below would say nothing about the
        // routing. The argument true also accepts focus on a child of the list.
        ASSERT_TRUE(runMessagesUntil([&] { return listBox.hasKeyboardFocus(true); }, 5000));

        EXPECT_FALSE(frame->canDeleteSelected()) << "nothing selected";
        listBox.selectRow(0);
        EXPECT_TRUE(frame->canDeleteSelected());
        frame->deselectAll();
        EXPECT_FALSE(tab.rows.hasSelection());

        auto& header = listBox.getHeader();
        // Index 1 is the second column, and false makes the index count hidden columns as well.
        const int titled = header.getColumnIdOfIndex(1, false);
        const juce::String title = header.getColumnName(titled);
        // The false title must be gone after languageChanged(). Without it, a call that did
        // nothing would pass too.
        header.setColumnName(titled, "stale");
        frame->languageChanged();
        EXPECT_EQ(header.getColumnName(titled), title) << "the columns are made again in the language";

        // deselectAll() emptied the selection above, so the row is selected again for the
        // deletion.
        listBox.selectRow(0);
        boxes.answers = {1}; // yes
        frame->deleteSelected();
        ASSERT_EQ(boxes.shown.size(), 1u);
        // Emptied so that the second tab's deletion is again expected to show exactly one box.
        boxes.shown.clear();
        EXPECT_EQ(count(tab.table), "0");
    }
}
} // namespace library_frame_routing
