// The import question's boxes, in a scripted window.
#include "exchange/itunes/ImportITunesDialog.h"
#include "tests/support/RecordingMessageBoxes.h"

#include <gtest/gtest.h>

#include <map>

// Each case plays one script of ticks and presses against a new dialog, then compares the window's
// last state and the resulting flag word.
TEST(ImportITunesDialogTest, BoxesFollowEachOtherAndMakeTheFlagWord)
{
    struct Case
    {
        const char* name;
        bool reimport, tracks, playlists;
        DialogScript script;
        // Keyed by control id. A case lists just the controls it makes a claim about; the others
        // are not compared.
        std::map<int, bool> enabled, checked;
        // A word of bits: in these cases 1 goes with ticked tracks, 2 with ticked playlists, 8
        // with a ticked box 103, and 16 appears exactly where control 1 is expected to be enabled.
        // A plain first import gives 1 + 2 + 16 = 19; with 103 ticked the 16 gives way to 8,
        // making 11.
        int flags;
    };
    // In the last case the stored playlists choice is true, yet box 101 must open unticked,
    // because playlists depend on tracks.
    const Case cases[] = {
        {"first import opens with both ticked", false, true, true, DialogScript().press(1),
         {{1, true}, {101, true}}, {{100, true}, {101, true}, {103, false}}, 1 | 2 | 16},
        {"remember in the first import disables Yes and the choices", false, true, true,
         DialogScript().check(103, true).press(1), {{1, false}, {100, false}, {101, false}, {102, false}},
         {{100, true}, {103, true}}, 1 | 2 | 8},
        {"unticking remember again enables them", false, true, true,
         DialogScript().check(103, true).check(103, false).press(1), {{1, true}, {100, true}, {101, true}, {102, true}},
         {{103, false}}, 1 | 2 | 16},
        {"unticking tracks in the re-import unticks and disables playlists", true, true, true,
         DialogScript().check(100, false).press(1), {{1, false}, {101, false}}, {{100, false}, {101, false}}, 0},
        {"remember in the re-import keeps Yes", true, true, false, DialogScript().check(103, true).press(1),
         {{1, true}, {101, true}}, {{101, false}, {103, true}}, 1 | 8 | 16},
        {"stored choice without tracks opens with Yes disabled", true, false, true, DialogScript(),
         {{1, false}, {101, false}}, {{100, false}, {101, false}}, 0},
    };
    for (const Case& c : cases)
    {
        RecordingMessageBoxes boxes;
        boxes.answers = {c.script};
        ImportITunesDialog dialog(c.reimport, c.tracks, c.playlists);
        dialog.runModalLoop();
        for (const auto& [id, enabled] : c.enabled)
            EXPECT_EQ(boxes.lastDialogControls[id].enabled, enabled) << c.name << ", control " << id;
        for (const auto& [id, checked] : c.checked)
            EXPECT_EQ(boxes.lastDialogControls[id].checked, checked) << c.name << ", control " << id;
        EXPECT_EQ(dialog.getFlags(), c.flags) << c.name;
        EXPECT_EQ(boxes.lastDialogControls[10].text, c.reimport ? "itunes_reimport_message" : "itunes_import_message");
    }
}
