// The computer mix view with the program's mix panel: closing the open mix and counting its plays.
#include "libraryviews/panels/MixComponent.h"
#include "mixeditor/sequencer/MixSequencerComponent.h"
#include "mixmodel/document/MixDocument.h"
#include "tests/audioengine/playback/PlaybackFixtures.h"
#include "tests/libraryviews/support/MixViewFixture.h"
#include "tests/mixeditor/support/DeferredDeletions.h"

#include <gtest/gtest.h>

namespace mix_library_editor
{
class MixLibraryEditor : public MixViewFixture
{
protected:
    MixLibraryEditor()
    {
        panel->setVisible(true); // the main window shows the mix view
        view->setMixComponent(panel.get());
    }
    // The view lets go of the panel before the panel is destroyed. Deletions put off until later
    // are run last, so those queued by the panel's end are included.
    ~MixLibraryEditor() override
    {
        view->setMixComponent(nullptr);
        panel.reset();
        runDeferredDeletions();
    }

    // Reads the count from the database with the sqlite3 tool, so a value held only in the view's
    // memory would not pass. The result is text, hence the quoted numbers in the checks.
    std::string timesPlayed(juce::int64 mixId)
    {
        return tool("SELECT times_played FROM mixes WHERE mix_id = " + std::to_string(mixId) + ";");
    }

    // The order of these three members is needed: the device is built on the state, the manager
    // owns the device, and the panel gets a pointer to the manager. Destruction runs the other
    // way.
    playback_test::StandInDevice::State deviceState;
    vexolin::audioengine::AudioManager manager{std::make_unique<playback_test::StandInDevice>(deviceState)};
    std::unique_ptr<MixComponent> panel = std::make_unique<MixComponent>(nullptr, &manager);
};

TEST_F(MixLibraryEditor, DeletingTheOpenMixEmptiesTheEditorAndRemovesItsRows)
{
    tl::MixMd record;
    record.name = "open";
    record.mix_image = library.insertMixImage("sleeve");
    const auto open = library.insertMix(record);
    const auto other = addMix("other");
    {
        // The lock is taken before the transaction and is handed to each insert. The block ends
        // both before the deletions below begin.
        const MusicRepository::WriteLock lock(library);
        ScopedTransaction transaction(library);
        library.insertMixTrack(lock, transaction, open, 1, 0, 0);
        library.insertMixTrack(lock, transaction, other, 1, 0, 0);
        transaction.commit();
    }
    // Puts the view and the panel into the state of an open mix by hand, so no stored document has
    // to be loaded.
    view->setCurrentMixId(open);
    panel->setMixName("open");

    view->deleteMixes({other});
    EXPECT_EQ(view->getCurrentMixId(), open) << "another mix leaves the editor alone";
    EXPECT_EQ(panel->getMixNameLabel().getText(), "open");

    // Deleting the current mix resets the id to -1, which stands for no mix, and gives the
    // sequencer a new empty document rather than none.
    view->deleteMixes({open});
    EXPECT_EQ(view->getCurrentMixId(), -1);
    EXPECT_EQ(panel->getMixNameLabel().getText(), "");
    auto* document = panel->getMixSequencer().getMixDocument();
    ASSERT_NE(document, nullptr);
    EXPECT_TRUE(document->isNew());
    EXPECT_TRUE(document->isEmpty());
    // Joins three counts into one line: mixes, their track rows and pictures. A row left behind by
    // either deletion would turn a zero into another number.
    EXPECT_EQ(tool("SELECT (SELECT count(*) FROM mixes) || ' ' || (SELECT count(*) FROM mixtracks) || ' ' || "
                   "(SELECT count(*) FROM miximages);"),
              "0 0 0");
    EXPECT_TRUE(view->getRows().empty());
}

TEST_F(MixLibraryEditor, APlayIsCountedOnTheFirstStartInTheMixViewAfterAnOpening)
{
    const auto mixId = addMix("counted");
    view->setCurrentMixId(mixId);

    // Visibility of the panel tells the view whether the mix view is showing. A start while it is
    // hidden is not counted and does not use up the one count of this opening.
    panel->setVisible(false); // the player view
    view->onPlayModeChanged(PositionAudioProcess::Play);
    EXPECT_EQ(timesPlayed(mixId), "0");

    panel->setVisible(true);
    view->onPlayModeChanged(PositionAudioProcess::Stop);
    EXPECT_EQ(timesPlayed(mixId), "0") << "only a start counts";
    // Two starts in a row raise the count from 0 to 1 only, since the first one marks the opening
    // as counted.
    view->onPlayModeChanged(PositionAudioProcess::Play);
    view->onPlayModeChanged(PositionAudioProcess::Play);
    EXPECT_EQ(timesPlayed(mixId), "1");

    // Clears that mark, so the next start takes the count from 1 to 2.
    view->resetPlayCounted(); // opened again
    view->onPlayModeChanged(PositionAudioProcess::Play);
    EXPECT_EQ(timesPlayed(mixId), "2");
}

// Here the play mode is set on the sequencer's stream instead of calling the view directly, so the
// test depends on the link between the two. The panel is visible from the constructor on, which
// counting requires.
TEST_F(MixLibraryEditor, TheMixStreamsStartsReachTheView)
{
    const auto mixId = addMix("streamed");
    view->setCurrentMixId(mixId);
    auto* stream = panel->getMixSequencer().getStreamProcess();
    ASSERT_NE(stream, nullptr);
    stream->setPlayMode(PositionAudioProcess::Play);
    stream->setPlayMode(PositionAudioProcess::Stop);
    EXPECT_EQ(timesPlayed(mixId), "1");
}
} // namespace mix_library_editor
