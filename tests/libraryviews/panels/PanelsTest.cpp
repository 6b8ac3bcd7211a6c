// The mix and player panels without a display: their layout for a panel width and a mix name, the
// holder's sequencer entries, the mix name following the mix library, and the delete command while
// no sequencer has the keyboard focus.
#include "foundation/holders/VantrelleHolder.h"
#include "libraryviews/panels/MixPanelLayout.h"
#include "mixeditor/sequencer/PlayPositionLabel.h"
#include "musicdb/records/MixMd.h"
#include "tests/libraryviews/support/PanelFixture.h"

#include <gtest/gtest.h>

namespace panels
{
using Bounds = juce::Rectangle<int>;

// Beside the sleeve the offset is the name's width less 150, but at least 5: 155 gives 5, 156
// gives 6 and 300 gives 150. It counts from the sequencer's left edge at 171, so a 156-pixel name,
// which starts at 15 and ends at 171, has the play position start at 177.
TEST(MixPanelLayout, TheSleeveColumnPushesTheSequencerRightAndOnlyANameWiderThan155PixelsMovesThePlayPosition)
{
    struct Case
    {
        int nameWidth;
        int offset;
    };
    // 155 and 156 sit on either side of the point where the name starts to push; 0 shows that an
    // empty name keeps the smallest offset.
    for (const Case c : {Case{0, 5}, Case{155, 5}, Case{156, 6}, Case{300, 150}})
    {
        const auto layout = MixPanelLayout::forPanel(1000, c.nameWidth, true);
        EXPECT_EQ(layout.sleeve, Bounds(0, 0, 171, 171));
        // The sequencer ends at 171 + 830 = 1001, one pixel past the panel, the same right edge as
        // without the sleeve.
        EXPECT_EQ(layout.sequencer, Bounds(171, 0, 830, 210));
        EXPECT_EQ(layout.nameLabel, Bounds(15, 177, 985, 25));
        EXPECT_EQ(layout.playPositionOffset, c.offset) << c.nameWidth;
    }
}

// With the sequencer starting at 0 there is no smallest offset to fall back on: the offset is the
// name's width plus 20, which is the label's left edge at 15 and a gap of 5. Width 0 gives 20 and
// 156 gives 176, so 155 is no threshold here.
TEST(MixPanelLayout, AHiddenSleeveGivesTheSequencerOnePixelMoreThanThePanelAndThePlayPositionFollowsTheName)
{
    for (const int nameWidth : {0, 155, 156})
    {
        const auto layout = MixPanelLayout::forPanel(1000, nameWidth, false);
        EXPECT_TRUE(layout.sleeve.isEmpty());
        EXPECT_EQ(layout.sequencer, Bounds(0, 0, 1001, 210));
        EXPECT_EQ(layout.nameLabel, Bounds(15, 177, 985, 25));
        EXPECT_EQ(layout.playPositionOffset, nameWidth + 20);
    }
}

// Runs both panels with JUCE initialised but no window, so nothing here can take the keyboard
// focus. The width of 1000 matches the layout tests above, and the same rectangles are expected
// from the real components.
class Panels : public PanelFixture<juce::ScopedJuceInitialiser_GUI>
{
protected:
    Panels()
    {
        mixPanel->setSize(1000, 260);
        playerPanel->setSize(1000, 260);
        // The name carries the id that was asked for, so a test can tell from the label which mix
        // was looked up.
        ON_CALL(library.mixes, getMixRecord).WillByDefault([](juce::int64 id) {
            tl::MixMd record;
            record.name = "Mix number " + juce::String(id);
            return record;
        });
    }

    juce::Label& nameLabel() { return const_cast<juce::Label&>(mixPanel->getMixNameLabel()); }
    // Measures with the label's own font and the fixture's look, so the expected offsets hold
    // whichever font the machine supplies.
    int measured(const juce::String& name) { return look.look.getTextWidthGdi(name, nameLabel().getFont()); }
    // Searches depth first and returns the first match, or null when the tree holds none; the
    // parent itself is not tested.
    static juce::Component* playPositionLabelIn(juce::Component& parent)
    {
        for (auto* child : parent.getChildren())
            if (auto* found = dynamic_cast<PlayPositionLabel*>(child) ? child : playPositionLabelIn(*child))
                return found;
        return nullptr;
    }
};

TEST_F(Panels, EachPanelRegistersItsSequencerAndTakesItBackWhenDestroyed)
{
    auto* holder = VantrelleHolder::getInstance();
    // The casts lead to the interface by way of SequencerComponent, so that the same base pointer
    // is compared as the holder keeps.
    EXPECT_EQ(holder->getMixSequencerComponent(),
              static_cast<ISequencerComponent*>(static_cast<SequencerComponent*>(&mixPanel->getMixSequencer())));
    EXPECT_EQ(holder->getPlayerSequencerComponent(), &playerPanel->getPlayerSequencer());
    // Both panels go before either entry is read: an entry left behind would point at a destroyed
    // sequencer.
    mixPanel.reset();
    playerPanel.reset();
    EXPECT_EQ(holder->getMixSequencerComponent(), nullptr);
    EXPECT_EQ(holder->getPlayerSequencerComponent(), nullptr);
}

TEST_F(Panels, TheLayoutMeasuresTheShownNameAndPlacesBothSequencers)
{
    const juce::String name = "A rather long name for a mix of the night";
    mixPanel->setMixName(name);
    // The offset expected below is the width less 150, which holds only above 155 pixels; a
    // narrower name would stop at 5.
    ASSERT_GT(measured(name), 155);
    auto& sequencer = mixPanel->getMixSequencer();
    EXPECT_EQ(sequencer.getBounds(), Bounds(171, 0, 830, 210));
    EXPECT_EQ(sequencer.getPlayPositionLabelOffset(), measured(name) - 150);
    EXPECT_EQ(nameLabel().getBounds(), Bounds(15, 177, 985, 25));
    auto* label = playPositionLabelIn(sequencer);
    ASSERT_NE(label, nullptr);
    // Kept as a number, since the same label moves when the sleeve is hidden.
    const int labelXBesideTheSleeve = label->getX();

    mixPanel->setSleeveShown(false);
    EXPECT_FALSE(mixPanel->isSleeveShown());
    EXPECT_EQ(sequencer.getBounds(), Bounds(0, 0, 1001, 210));
    EXPECT_EQ(sequencer.getPlayPositionLabelOffset(), measured(name) + 20);
    // (width + 20) - (width - 150) = 170 for a name this long. getX counts from the label's
    // parent, so the sequencer's own move from 171 to 0 is not part of it.
    EXPECT_EQ(label->getX() - labelXBesideTheSleeve, 170) << "the label at play position 0 sits at its offset";
    EXPECT_EQ(playerPanel->getPlayerSequencer().getBounds(), Bounds(0, 0, 1001, 210));
}

TEST_F(Panels, TheNameFollowsTheMixLibraryOnlyWhileAMixIsOpenAndOnlyFromThatLibrary)
{
    auto& mixes = library.mixes;
    ON_CALL(mixes, getCurrentMixId).WillByDefault(testing::Return(7));
    // The synchronous message calls the listeners before it returns, so the label can be read
    // without running a message loop.
    mixes.changes.sendSynchronousChangeMessage();
    EXPECT_EQ(nameLabel().getText(), "Mix number 7");
    EXPECT_EQ(mixPanel->getMixSequencer().getTitle(), "Mix number 7");

    // -1 stands for no open mix; a later ON_CALL takes precedence over the earlier one.
    ON_CALL(mixes, getCurrentMixId).WillByDefault(testing::Return(-1));
    mixes.changes.sendSynchronousChangeMessage();
    EXPECT_EQ(nameLabel().getText(), "Mix number 7") << "no open mix leaves the label";

    // The library now answers 8, so a panel that reacted to the wrong broadcaster would show "Mix
    // number 8".
    ON_CALL(mixes, getCurrentMixId).WillByDefault(testing::Return(8));
    juce::ChangeBroadcaster other;
    other.addChangeListener(mixPanel.get());
    other.sendSynchronousChangeMessage();
    other.removeChangeListener(mixPanel.get());
    EXPECT_EQ(nameLabel().getText(), "Mix number 7") << "another broadcaster is ignored";
}

// showNewMixTitle changes the sequencer's title alone and leaves the old name on the label, while
// clearMix empties both and the sleeve window too.
TEST_F(Panels, ClearingTheMixEmptiesNameAndTitleWhileANewMixWaitsForItsName)
{
    mixPanel->setMixName("Old mix");
    mixPanel->showNewMixTitle();
    EXPECT_EQ(nameLabel().getText(), "Old mix");
    EXPECT_EQ(mixPanel->getMixSequencer().getTitle(), juce::translate("new_mix"));
    mixPanel->clearMix();
    EXPECT_EQ(nameLabel().getText(), "");
    EXPECT_EQ(mixPanel->getMixSequencer().getTitle(), "");
    EXPECT_EQ(mixPanel->getSleeveWindow().getState(), SequencerInfoWindow::noPicture);
}

TEST_F(Panels, WithoutTheFocusDeleteLeavesTheMixWhileThePlayerStillAnswersItsSelection)
{
    // A selection exists from the start, so it is the absent focus that makes the mix panel
    // refuse.
    selectFirstOfTwoTracks();
    EXPECT_FALSE(mixPanel->canDeleteSelected());
    // Called in spite of the refusal above: the command has to check the focus itself and not rely
    // on its caller having asked.
    mixPanel->deleteSelected();
    EXPECT_EQ(mixLayout().getNumClips(), 2);
    EXPECT_TRUE(mixLayout().hasSelection());

    // Nothing is selected in the player yet; the answer turns true once it has a document and a
    // selected track.
    EXPECT_FALSE(playerPanel->canDeleteSelected());
    playerPanel->getPlayerSequencer().setDocument(toneMix({{0, 10}}));
    playerLayout().selectTrack(0);
    EXPECT_TRUE(playerPanel->canDeleteSelected()) << "the player's answer does not ask for the focus";
}
} // namespace panels
