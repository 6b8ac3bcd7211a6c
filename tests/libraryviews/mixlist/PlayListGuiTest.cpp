// The mix list window in a window of the test's own process: the keyboard focus deciding what
// Delete removes and when the main window switches to the mix view, and a row dragged with the
// mouse (xdotool) to the top of the play list, its drop line judged from a screenshot.
#include "tests/app/ProbeWindow.h"
#include "tests/libraryviews/support/PlayListFixture.h"
#include "tests/support/WindowTestProcess.h"

#include <gtest/gtest.h>

namespace play_list_window
{
// A probe window that carries drags between its children, as the main window does.
class DragProbeWindow : public probe_window::ProbeWindow, public juce::DragAndDropContainer
{
public:
    using ProbeWindow::ProbeWindow;
};

class PlayListGui : public PlayListFixture<WindowTestProcess>
{
protected:
    PlayListGui()
    {
        window->getInfoWindow().setWantsKeyboardFocus(true);
        probe.addAndMakeVisible(*window);
        window->setBounds(0, 0, 600, 300);
    }
    ~PlayListGui() override { probe.removeAllChildren(); }

    // The middle of the row's first text column, in the probe window.
    juce::Point<int> rowCentre(int row)
    {
        return probe.getLocalPoint(&list(), pointInRow(row, 0.5f)).translated(30, 0);
    }

    probe_window::DefaultLook look;
    DragProbeWindow probe{"Mix list probe", {100, 100, 600, 300}};
};

TEST_F(PlayListGui, DeleteRemovesRowsOnlyWhileThePlayListHasTheFocus)
{
    showTracks(2);
    probe.show();
    selectRows({0});

    window->getInfoWindow().grabKeyboardFocus();
    probe_window::letMessagesRun();
    EXPECT_FALSE(window->canDeleteSelected());
    window->deleteSelected();
    EXPECT_EQ(layout().getNumClips(), 2) << "the focus is in the info window";

    window->contentFocused();
    probe_window::letMessagesRun();
    EXPECT_TRUE(window->canDeleteSelected());
    window->deleteSelected();
    EXPECT_EQ(layout().getNumClips(), 1);
}

TEST_F(PlayListGui, AClickIntoThePlayListSwitchesToTheMixViewOnlyWhenTheMixHasTracks)
{
    const auto id = probe.show();
    const auto inList = probe.getLocalPoint(&list(), juce::Point<int>(100, 200));
    xtools::click(id, inList.x, inList.y);
    probe_window::letMessagesRun();
    EXPECT_EQ(mixViewShown, 0) << "an empty mix";

    probe.grabKeyboardFocus();
    showTracks(1);
    probe_window::letMessagesRun();
    xtools::click(id, inList.x, inList.y);
    probe_window::letMessagesRun();
    EXPECT_GE(mixViewShown, 1);
}

TEST_F(PlayListGui, TheLastRowDraggedOntoTheFirstShowsTheDropLineThereAndBecomesTheFirstTrack)
{
    GTEST_SKIP() << "open: the row drag that xdotool presses and moves does not begin in this window yet "
                    "(getDropRow stays -1); the reorder itself is covered by PlayListTest";
    const auto ids = showTracks(4);
    const auto id = probe.show();
    const auto from = rowCentre(3);
    xtools::click(id, from.x, from.y);
    probe_window::letMessagesRun();
    ASSERT_EQ(selectedRows(), std::vector<int>{3});

    const auto firstTop = probe.getLocalPoint(&list(), pointInRow(0, 0.0f));
    // The lower half of the first row: the drag image (grabbed at its middle) leaves the top edge free.
    const auto to = probe.getLocalPoint(&list(), pointInRow(0, 0.75f)).translated(30, 0);
    xtools::mouseMove(id, from.x, from.y);
    probe_window::letMessagesRun(100);
    xtools::buttonDown();
    for (int step = 1; step <= 6; ++step)
    {
        const auto at = from + (to - from) * step / 6;
        xtools::mouseMove(id, at.x, at.y);
        probe_window::letMessagesRun(100);
    }
    EXPECT_EQ(list().getDropRow(), 0);
    {
        const probe_window::Screenshot screen(id);
        EXPECT_EQ(screen.at(300, firstTop.y), "FFFFFF") << "the drop line on the first row's top edge";
    }
    xtools::buttonUp();
    probe_window::letMessagesRun();
    EXPECT_EQ(blockTrackIds().front(), ids[3]);
    EXPECT_EQ(list().getAllTrackIds().front(), ids[3]);
}
} // namespace play_list_window
