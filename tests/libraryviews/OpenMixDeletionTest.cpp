// Deleting library tracks that the mix open in the editor uses: a real mix channel layout in the
// holder's mix sequencer, over the view's own library.
#include "foundation/settings/UserSettings.h"
#include "libraryviews/tracks/TrackTableComponent.h"
#include "mixmodel/undo/JuceUndoManager.h"
#include "musicdb/records/TrackColumns.h"
#include "tests/libraryviews/support/TrackViewFixture.h"
#include "tests/mixeditor/support/DeferredDeletions.h"
#include "tests/mixeditor/support/TrackBlockFixture.h"
#include "tests/support/RecordingMessageBoxes.h"

#include <gtest/gtest.h>

namespace open_mix_deletion
{
class OpenMixDeletion : public TrackBlockFixture, public TrackViewParts
{
protected:
    OpenMixDeletion() { settings::getUserSettings().setValue("reanalyzeDoneOnBrokenFiles", true); }
    ~OpenMixDeletion() override { runDeferredDeletions(); }

    int trackBlockCount()
    {
        std::vector<IPositionedComponent*> blocks;
        layout.collectComponents(1, IPositionedComponent::trackItem, blocks);
        return static_cast<int>(blocks.size());
    }
};

TEST_F(OpenMixDeletion, TracksInTheOpenMixAreNamedAndLeaveItAsOneUndoStep)
{
    const auto ids = addTracks(3);
    ASSERT_EQ(ids, (std::vector<juce::int64>{1, 2, 3})) << "the clips below use the library ids 1 to 3";
    showClips({{0, 441000}, {441000, 882000}, {882000, 1323000}});
    auto view = makeComputerView(*repository);
    view->setSize(900, 400);
    view->setSort(TrackColumn::title, false);
    view->clearFilter();
    view->refreshList();
    view->getTrackTable()->setSelectedIds({ids[0], ids[1]});
    view->getTrackTable()->selectTracks(false, -1, -1);
    auto& undo = *JuceUndoManager::getInstance();
    undo.clearUndoHistory();
    RecordingMessageBoxes boxes;
    boxes.answers = {DialogScript().press(1)};

    view->getTrackTable()->deleteSelectedTracks();
    undo.beginNewTransaction({});

    ASSERT_FALSE(boxes.shown.empty());
    EXPECT_EQ(boxes.shown[0].title, "referenced_track_remove_title") << "no saved mix uses them, the open one does";
    EXPECT_EQ(boxes.shown.size(), 1u) << "nothing failed";
    EXPECT_EQ(trackBlockCount(), 1);
    EXPECT_EQ(tool("SELECT count(*) FROM tracks"), "1");
    // The tracks are gone from the library, so their blocks cannot come back: the step's count shows.
    ASSERT_TRUE(undo.undo());
    EXPECT_FALSE(undo.canUndo()) << "both removals are one undo step";
    undo.clearUndoHistory();
}
} // namespace open_mix_deletion
