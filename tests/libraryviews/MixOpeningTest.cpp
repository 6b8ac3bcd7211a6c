// Opening stored mixes into the editor: relinking, the locate offer, load errors and the save question.
#include "tests/libraryviews/support/MixFlowFixture.h"

#include <gtest/gtest.h>

namespace mix_opening
{
class MixOpening : public MixFlowFixture
{
protected:
    // A mix stored with clips of the tracks under the name; the editor is left empty afterwards.
    juce::int64 storedMix(const juce::String& name, const std::vector<juce::int64>& trackIds)
    {
        const auto mixId = newMixWithClips(trackIds);
        // The save has to come before the close, because it writes the clips the editor holds at
        // that moment.
        view->saveCurrentMixRecord(name);
        view->closeMixIfCurrent(mixId);
        JuceUndoManager::getInstance()->setChanged(false);
        return mixId;
    }
    std::vector<juce::int64> editorTrackIds()
    {
        std::vector<juce::int64> ids;
        for (auto* clip : collectAudioClips(editor()))
            ids.push_back(clip->getLibraryId());
        return ids;
    }
    // Removes the tracks from the library (their mix rows become placeholders) and imports their
    // files again: the new ids in the same order.
    std::vector<juce::int64> removeAndImportAgain(const std::vector<juce::String>& names,
                                                  const std::vector<juce::int64>& trackIds)
    {
        {
            // The write lock ends with this block, so it is not held while addTrackWithFile writes
            // to the library below.
            const MusicRepository::WriteLock lock(library);
            for (const auto trackId : trackIds)
                library.deleteTrack(lock, trackId);
        }
        std::vector<juce::int64> again;
        // The names have to stand in the same order as the ids, since callers compare the result
        // with the clips position by position.
        for (const auto& name : names)
            again.push_back(addTrackWithFile(name));
        return again;
    }
};

TEST_F(MixOpening, AStoredMixOpensWithItsClipsInOrderAndNoChanges)
{
    const auto first = addTrackWithFile("first");
    const auto second = addTrackWithFile("second");
    // The clips run against the order in which the tracks were added, so a list sorted by age
    // would not pass.
    const auto evening = storedMix("Evening", {second, first});
    storedMix("Other", {first});

    view->openMix(evening);
    EXPECT_TRUE(boxes.shown.empty());
    EXPECT_EQ(view->getCurrentMixId(), evening);
    EXPECT_EQ(editorTrackIds(), (std::vector<juce::int64>{second, first}));
    EXPECT_FALSE(editor().isNew());
    EXPECT_FALSE(JuceUndoManager::getInstance()->hasChanged());

    // Comparing addresses shows that the second openMix kept the same document object instead of
    // loading the mix again.
    auto* shown = &editor();
    view->openMix(evening);
    EXPECT_TRUE(boxes.shown.empty()) << "the open mix only brings the mix list forward";
    EXPECT_EQ(&editor(), shown);
}

TEST_F(MixOpening, PlaceholdersOfTracksImportedAgainAreRelinkedAndWrittenBackBeforeTheMixIsShown)
{
    const auto ids = std::vector<juce::int64>{addTrackWithFile("a"), addTrackWithFile("b")};
    const auto mixId = storedMix("Relinked", ids);
    const auto again = removeAndImportAgain({"a", "b"}, ids);
    // The row text begins with the track id, so a leading minus sign means the first row now holds
    // a negative id, which no imported track has here.
    EXPECT_EQ(mixTrackRows(mixId).substr(0, 1), "-") << "the rows became placeholders";

    view->openMix(mixId);
    EXPECT_TRUE(boxes.shown.empty());
    EXPECT_EQ(view->getCurrentMixId(), mixId);
    EXPECT_EQ(editorTrackIds(), again);
    // The inner query sorts the rows before group_concat joins them; ids 3 and 4 at track indexes
    // 0 and 1 give "3,4". The rows and the stored document name the tracks separately, so both are
    // checked.
    EXPECT_EQ(tool("SELECT group_concat(track_id) FROM (SELECT track_id FROM mixtracks WHERE mix_id = " + id(mixId)
                   + " ORDER BY track_index);"),
              id(again[0]) + "," + id(again[1]));
    EXPECT_EQ(getMixTrackIds(mixId, library), again) << "the stored document names the new tracks";
}

// A mix written while another is shown keeps its own picture and preview markers.
TEST_F(MixOpening, RelinkingWhileAnotherMixIsOpenKeepsTheOpenedMixsSleeveAndMarkers)
{
    const auto ids = std::vector<juce::int64>{addTrackWithFile("c")};
    const auto opened = storedMix("Opened", ids);
    const auto image = library.insertMixImage("b3BlbmVk");
    // Image and markers are put into the record after storedMix, because saving from the editor
    // writes the markers of its own layout.
    changeRecord(opened, [image](tl::MixMd& record) {
        record.mix_image = image;
        record.preview_markers = "stored markers";
    });
    const auto showing = storedMix("Showing", {addTrackWithFile("d")});
    view->openMix(showing);
    // In SQLite a NULL operand makes the whole || chain NULL, so the assertion on this text also
    // proves that the image id, the markers and the image data were all present before the
    // relinking.
    const auto before = tool("SELECT mix_image || '|' || preview_markers || '|' || (SELECT data FROM miximages WHERE "
                             "id = mix_image) FROM mixes WHERE mix_id = " + id(opened) + ";");
    ASSERT_EQ(before, std::to_string(image) + "|stored markers|b3BlbmVk");
    removeAndImportAgain({"c"}, ids);

    view->openMix(opened);
    EXPECT_EQ(view->getCurrentMixId(), opened);
    EXPECT_EQ(tool("SELECT mix_image || '|' || preview_markers || '|' || (SELECT data FROM miximages WHERE id = "
                   "mix_image) FROM mixes WHERE mix_id = " + id(opened) + ";"),
              before);
}

TEST_F(MixOpening, TheEditorKeepsItsMixWhenOpeningStopsShort)
{
    const auto missing = addTrackWithFile("missing");
    const auto kept = storedMix("Kept", {addTrackWithFile("kept")});
    const auto declined = storedMix("Declined", {missing});
    const auto broken = storedMix("Broken", {addTrackWithFile("broken")});
    // Only the document is overwritten; the mix row stays, so the mix is found and the failure
    // comes from loading its contents.
    tool("UPDATE mixes SET structured_ct = x'0102030405' WHERE mix_id = " + id(broken) + ";");
    // The file goes but the library track stays, so the mix still names a known track that merely
    // has no file.
    ASSERT_TRUE(juce::File::getSpecialLocation(juce::File::userHomeDirectory).getChildFile("missing.wav").deleteFile());
    view->openMix(kept);
    auto* shown = &editor();

    struct Case
    {
        const char* name;
        juce::int64 mixId;
        std::deque<RecordingMessageBoxes::Answer> answers;
        const char* firstBox;
    };
    const std::vector<Case> cases{
        {"the locate offer declined", declined, {0}, "mix_open_locate_missing_track_title"},
        {"a load error", broken, {}, "load_mix_error"},
    };
    for (const auto& c : cases)
    {
        // Boxes pile up over the cases, so the list is emptied to make shown[0] the first box of
        // this case.
        boxes.shown.clear();
        boxes.answers = c.answers;
        view->openMix(c.mixId);
        ASSERT_FALSE(boxes.shown.empty()) << c.name;
        EXPECT_EQ(boxes.shown[0].title, c.firstBox) << c.name;
        EXPECT_EQ(view->getCurrentMixId(), kept) << c.name;
        EXPECT_EQ(&editor(), shown) << c.name;
    }
}

TEST_F(MixOpening, CancellingTheSaveQuestionKeepsTheCurrentMixOpen)
{
    const auto other = storedMix("Other", {addTrackWithFile("other")});
    const auto current = newMixWithClips({addTrackWithFile("current")});
    auto* shown = &editor();
    // For the save question 0 is Cancel, 1 is Yes and 2 is No.
    boxes.answers = {0};
    view->openMix(other);
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].title, "save_mix_current_mix_title");
    EXPECT_EQ(view->getCurrentMixId(), current);
    EXPECT_EQ(&editor(), shown);
}
} // namespace mix_opening
