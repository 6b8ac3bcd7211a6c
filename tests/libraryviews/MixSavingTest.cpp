// New mixes, saving them and the question about unsaved changes, judged by the sqlite3 tool.
#include "libraryviews/mixes/MixSaveAsDialog.h"
#include "mixeditor/timeline/ChannelLayoutComponent.h"
#include "tests/libraryviews/support/MixFlowFixture.h"

#include <gtest/gtest.h>

namespace mix_saving
{
using Kind = RecordingMessageBoxes::Kind;
// Presses button 1 without typing, which accepts the name the dialog already shows, such as "Mix
// 01".
const DialogScript confirmName = DialogScript().press(1);

// Tests creating, saving and closing mixes. savedMixWithClips goes through the name dialog as a
// user would and leaves no recorded boxes behind, so each test counts only the boxes it raises
// itself.
class MixSaving : public MixFlowFixture
{
protected:
    // A mix saved from the editor with clips of the tracks, its changed flag clear.
    juce::int64 savedMixWithClips(const std::vector<juce::int64>& trackIds)
    {
        const auto mixId = newMixWithClips(trackIds);
        // A mix that was never saved raises the name dialog on saveCurrentMix, so the reply has to
        // be queued first.
        boxes.answers = {confirmName};
        view->saveCurrentMix();
        EXPECT_FALSE(editor().isNew());
        JuceUndoManager::getInstance()->setChanged(false);
        boxes.shown.clear();
        return mixId;
    }
};

TEST_F(MixSaving, NewMixesTakeTheNumberAfterTheLargestOfAnyMatchingName)
{
    struct Case
    {
        std::vector<juce::String> stored;
        std::string next;
    };
    // The next number is one above the largest, whatever the storing order and gaps: "Mix 03" and
    // "Mix 02" give "Mix 04", neither filling the free 01 nor counting on from the 02 stored last.
    // Numbers below ten get a leading zero, and "Mix 09" leads on to "Mix 10".
    const std::vector<Case> cases{
        {{}, "Mix 01"},
        {{"Mix 01"}, "Mix 02"},
        {{"Mix 09"}, "Mix 10"},
        {{"Mix 07", "Mixtape", "Mix 7b"}, "Mix 08"},
        {{"Mix 03", "Mix 02"}, "Mix 04"},
    };
    for (const auto& [stored, next] : cases)
    {
        // The rows are copied because deleting changes the view's list. They include the mix
        // created and opened in the previous round, so the numbering starts afresh and nothing is
        // open when createNewMix runs.
        const auto all = view->getRows();
        view->deleteMixes(all);
        for (const auto& name : stored)
            addMix(name);
        ASSERT_TRUE(view->createNewMix());
        const auto mixId = view->getCurrentMixId();
        EXPECT_EQ(mixRow(mixId, "name"), next) << stored.size();
        // The text is a condition rather than a column; SQLite answers 1 only when all three parts
        // hold.
        EXPECT_EQ(mixRow(mixId, "year = strftime('%Y', 'now') AND creator_id <> '' AND length(structured_ct) > 0"), "1");
        EXPECT_EQ(mixTrackRows(mixId), "");
        EXPECT_TRUE(editor().isNew()) << "the stored empty mix is another document";
        EXPECT_FALSE(JuceUndoManager::getInstance()->hasChanged());
    }
    EXPECT_TRUE(boxes.shown.empty()) << "no mix was open when each was created";
}

TEST_F(MixSaving, DecliningToSaveANeverSavedMixDeletesItsRowSoItsNumberComesBack)
{
    ASSERT_TRUE(view->createNewMix());
    EXPECT_EQ(names(), "Mix 01");
    addClipsToEditor({addTrackWithFile("declined")});
    boxes.answers = {2};
    ASSERT_TRUE(view->createNewMix());
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].kind, Kind::yesNoCancel);
    EXPECT_EQ(boxes.shown[0].title, "save_mix_current_mix_title");
    // This depends on the order inside createNewMix: with the number picked before the declined
    // row was deleted, the new mix would be "Mix 02".
    EXPECT_EQ(names(), "Mix 01") << "the declined mix went, the new one took its number";
}

TEST_F(MixSaving, SavingStoresTheRecordTheDocumentAndOneRowPerClipInClipOrder)
{
    const auto first = addTrackWithFile("first");
    const auto second = addTrackWithFile("second");
    // The clips run against the order in which the tracks were added, so the rows can only match
    // if they follow the clips.
    const auto mixId = newMixWithClips({second, first});
    boxes.answers = {DialogScript().type(MixSaveAsDialog::nameField, "Evening").press(1)};
    view->saveCurrentMix();

    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].message, "IDD_SAVE_AS_DIALOG");
    EXPECT_EQ(boxes.lastDialogControls[MixSaveAsDialog::nameField].text, "Evening");
    EXPECT_EQ(view->getCurrentMixId(), mixId) << "saved under the same id";
    auto* layout = dynamic_cast<ChannelLayoutComponent*>(panel->getMixSequencer().getChannelLayout());
    ASSERT_NE(layout, nullptr);
    // The expected values are read from the live editor and layout, so these checks have to run
    // before more clips are added below. A mix without a picture stores 0 as its image.
    EXPECT_EQ(mixRow(mixId, "name || '|' || play_time_secs || '|' || preview_markers || '|' || mix_image"),
              "Evening|" + std::to_string(editor().getLengthInSeconds()) + "|"
                  + layout->createPreviewMarkersXml().toStdString() + "|0");
    EXPECT_EQ(mixRow(mixId, "length(structured_ct)"), std::to_string(editor().measureBlobSize()));
    const auto clips = collectAudioClips(editor());
    ASSERT_EQ(clips.size(), 2u);
    // Each row prints as track id, index and source start, joined by colons, with a space between
    // rows. With ids 1 and 2 and both starts at 0 the text would be "2:0:0 1:1:0".
    EXPECT_EQ(mixTrackRows(mixId), id(second) + ":0:" + std::to_string(clips[0]->getVisibleSourceStart()) + " "
                                       + id(first) + ":1:" + std::to_string(clips[1]->getVisibleSourceStart()));

    // Saved once, the mix is written under its stored name without a question.
    addClipsToEditor({first});
    // The flag is set by hand so that finding it clear afterwards is the work of the save.
    JuceUndoManager::getInstance()->setChanged(true);
    view->saveCurrentMix();
    EXPECT_EQ(boxes.shown.size(), 1u);
    EXPECT_FALSE(JuceUndoManager::getInstance()->hasChanged());
    EXPECT_EQ(mixRow(mixId, "name"), "Evening");
    // Two clips plus the added one make 3 rows. A save that appended to the old rows instead of
    // replacing them would leave 2 + 3 = 5.
    EXPECT_EQ(tool("SELECT count(*) FROM mixtracks WHERE mix_id = " + id(mixId) + ";"), "3");
}

TEST_F(MixSaving, ANewMixWithoutTracksIsNotSaved)
{
    ASSERT_TRUE(view->createNewMix());
    const auto mixId = view->getCurrentMixId();
    const auto before = storedState(mixId);
    view->saveCurrentMix();
    // Both ways of saving refuse, each with one box, which makes the two boxes expected below.
    view->saveCurrentMixAs();
    ASSERT_EQ(boxes.shown.size(), 2u);
    for (const auto& box : boxes.shown)
    {
        EXPECT_EQ(box.title, "save_mix_no_tracks_title");
        EXPECT_EQ(box.message, "save_mix_no_tracks_message");
    }
    EXPECT_EQ(storedState(mixId), before);
    EXPECT_EQ(names(), "Mix 01");
}

TEST_F(MixSaving, TheSaveQuestionSavesDeletesKeepsOrCancels)
{
    struct Case
    {
        const char* name;
        bool saved;
        std::deque<RecordingMessageBoxes::Answer> answers;
        bool mayClose;
        std::string namesAfter;
        std::string rowsAfter; // of the mix asked about: "stored" for the rows it had, else a count
    };
    // Yes on a mix never saved leads on to the name dialog, so the first case queues two replies;
    // a saved mix is written under its own name and needs one. New mixes have no track rows until
    // they are saved, hence "0" on Cancel although a clip is in the editor.
    const std::vector<Case> cases{
        {"new, Yes saves under the confirmed name", false, {1, DialogScript().type(1001, "Kept").press(1)}, true, "Kept", "1"},
        {"new, No deletes its row", false, {2}, true, "", "0"},
        {"new, Cancel keeps it open", false, {0}, false, "Mix 01", "0"},
        {"saved with changes, No keeps the stored version", true, {2}, true, "Mix 01", "stored"},
        {"saved with changes, Cancel keeps it open", true, {0}, false, "Mix 01", "stored"},
        {"saved with changes, Yes writes it", true, {1}, true, "Mix 01", "2"},
    };
    for (const auto& c : cases)
    {
        const auto all = view->getRows();
        view->deleteMixes(all);
        const auto track = addTrackWithFile("asked");
        const auto mixId = c.saved ? savedMixWithClips({track}) : newMixWithClips({track});
        // Taken before the extra clip is added, so "stored" in the table means that this clip did
        // not reach the library.
        const auto stored = storedState(mixId);
        if (c.saved)
        {
            // The same track may appear twice in a mix: together with the saved clip this gives
            // the 2 rows expected after Yes.
            addClipsToEditor({track});
            JuceUndoManager::getInstance()->setChanged(true);
        }
        boxes.shown.clear();
        boxes.answers = c.answers;

        EXPECT_EQ(view->canCloseCurrentMix(), c.mayClose) << c.name;
        ASSERT_FALSE(boxes.shown.empty()) << c.name;
        EXPECT_EQ(boxes.shown[0].title, "save_mix_current_mix_title") << c.name;
        EXPECT_EQ(names(), c.namesAfter) << c.name;
        if (c.rowsAfter == "stored")
            EXPECT_EQ(storedState(mixId), stored) << c.name;
        else
            EXPECT_EQ(tool("SELECT count(*) FROM mixtracks WHERE mix_id = " + id(mixId) + ";"), c.rowsAfter) << c.name;
        if (!c.mayClose)
            EXPECT_EQ(view->getCurrentMixId(), mixId) << c.name;
        // The Cancel cases leave their mix open, so it is closed here and the next case starts
        // with an empty editor.
        view->closeMixIfCurrent(view->getCurrentMixId());
    }
}

TEST_F(MixSaving, ASavedMixWithoutChangesIsNotAskedAbout)
{
    savedMixWithClips({addTrackWithFile("unchanged")});
    // No reply is queued, and savedMixWithClips has emptied the box list, so a box found below
    // could only come from this call.
    EXPECT_TRUE(view->canCloseCurrentMix());
    EXPECT_TRUE(boxes.shown.empty());
}
} // namespace mix_saving
