// Save as, rename, and saves that fail, judged by the sqlite3 tool.
#include "libraryviews/mixes/MixSaveAsDialog.h"
#include "libraryviews/panels/StoredSleeve.h"
#include "tests/libraryviews/support/MixFlowFixture.h"

#include <boost/serialization/export.hpp>
#include <boost/serialization/void_cast.hpp>
#include <gtest/gtest.h>

#include <stdexcept>

namespace mix_naming
{
// A process whose archive fails: a document holding it cannot be stored.
class UnarchivableProcess : public ReversalAudioProcess
{
public:
    // Throws as soon as the process is archived, which makes the save of the whole document fail.
    // Boost must know how the class relates to its base to archive it through a base pointer; as
    // this body archives no base object, it registers the relation itself.
    template <class Archive>
    void serialize(Archive&, unsigned)
    {
        boost::serialization::void_cast_register<UnarchivableProcess, ReversalAudioProcess>();
        throw std::runtime_error("process archive failed");
    }
};
} // namespace mix_naming

// Stands outside the namespace because the macro specialises Boost templates, which is why the
// namespace is closed above and opened again below. The export lets Boost recognise the class
// behind a base pointer.
BOOST_CLASS_EXPORT_GUID(mix_naming::UnarchivableProcess, "UnarchivableProcess")

namespace mix_naming
{
constexpr int okButton = 1;

class MixNaming : public MixFlowFixture
{
protected:
    // Each test starts with one stored mix named Original that is open in the view, a cleared
    // changed flag and no recorded boxes.
    MixNaming()
    {
        const auto track = addTrackWithFile("named");
        mixId = newMixWithClips({track});
        view->saveCurrentMixRecord("Original");
        JuceUndoManager::getInstance()->setChanged(false);
        boxes.shown.clear();
    }
    // Scripts one pass through the name dialog: the text is typed, then OK is pressed.
    static DialogScript typeName(const juce::String& name)
    {
        return DialogScript().type(MixSaveAsDialog::nameField, name).press(okButton);
    }

    juce::int64 mixId = -1;
};

TEST_F(MixNaming, SaveAsNeedsADifferentNameAndAsksAgainForOneThatExists)
{
    addMix("Taken");
    // Two attempts that must not save: OK on the untouched dialog, and OK after typing the name
    // the mix already has.
    boxes.answers = {DialogScript().press(okButton),
                     DialogScript().type(MixSaveAsDialog::nameField, "Original").press(okButton)};
    view->saveCurrentMixAs();
    view->saveCurrentMixAs();
    // The recorded controls are those of the second dialog, the last one shown.
    EXPECT_FALSE(boxes.lastDialogControls[okButton].enabled) << "the unchanged name cannot be saved";
    EXPECT_EQ(names(), "Original|Taken");

    boxes.shown.clear();
    // Each script answers one dialog. The message about the taken name comes between them and uses
    // no answer, so two answers lead to three boxes.
    boxes.answers = {typeName("Taken"), typeName("Copy")};
    view->saveCurrentMixAs();
    ASSERT_EQ(boxes.shown.size(), 3u);
    EXPECT_EQ(boxes.shown[0].message, "IDD_SAVE_AS_DIALOG");
    EXPECT_EQ(boxes.shown[0].title, "save_mix_new");
    EXPECT_EQ(boxes.shown[1].title, "save_mix_same_name_title");
    EXPECT_EQ(boxes.shown[2].message, "IDD_SAVE_AS_DIALOG");
    EXPECT_EQ(names(), "Original|Taken|Copy");
    // After a save as, the view's current mix is the copy and no longer the original.
    const auto copy = view->getCurrentMixId();
    EXPECT_NE(copy, mixId);
    EXPECT_EQ(mixTrackRows(copy), mixTrackRows(mixId));
    EXPECT_EQ(mixRow(copy, "length(structured_ct) > 0"), "1");
}

TEST_F(MixNaming, SaveAsGivesTheNewMixItsOwnCopyOfThePicture)
{
    juce::Image picture(juce::Image::RGB, 2, 2, true);
    picture.setPixelAt(1, 1, juce::Colours::red);
    const auto stored = stored_sleeve::encode(picture);
    const auto image = library.insertMixImage(stored);
    // The picture is attached to the stored record first, then shown in the panel, so that the
    // save as starts from a mix with a sleeve.
    changeRecord(mixId, [image](tl::MixMd& record) { record.mix_image = image; });
    panel->loadSleeveOfMix(image); // as opening the mix shows it
    boxes.answers = {typeName("Copy")};
    view->saveCurrentMixAs();
    const auto copy = view->getCurrentMixId();
    ASSERT_NE(copy, mixId);
    // Gives one line per mix that still has a picture row, with 1 if the data equals the encoded
    // picture. The inner join drops a mix whose picture is gone, so a shared row deleted with the
    // original would make the copy's line vanish.
    const auto pictures = "SELECT mixes.name || ':' || (miximages.data = '" + stored.toStdString() +
                          "') FROM mixes JOIN miximages ON miximages.id = mixes.mix_image WHERE mix_id IN (" +
                          id(mixId) + ", " + id(copy) + ") ORDER BY mix_id;";
    EXPECT_EQ(tool(pictures), "Original:1\nCopy:1");
    // Equal data alone could come from one shared row; different ids show that there are two.
    EXPECT_NE(mixRow(copy, "mix_image"), mixRow(mixId, "mix_image"));

    view->deleteMixes({mixId});
    EXPECT_EQ(tool(pictures), "Copy:1");
}

// Unlike save as, renaming accepts the unchanged name, so the search for a collision has to leave
// out the mix itself.
TEST_F(MixNaming, RenamingKeepsTheUnchangedNameAndAsksAgainForOneThatExists)
{
    addMix("Taken");
    boxes.answers = {DialogScript().press(okButton)};
    view->editCurrentMix();
    ASSERT_EQ(boxes.shown.size(), 1u) << "no collision with its own name";
    EXPECT_EQ(boxes.shown[0].title, "save_mix_new");
    EXPECT_EQ(boxes.lastDialogControls[MixSaveAsDialog::labelText].text, "edit_mix");

    boxes.shown.clear();
    boxes.answers = {typeName("Taken"), DialogScript()}; // then cancelled
    view->editCurrentMix();
    ASSERT_EQ(boxes.shown.size(), 3u);
    EXPECT_EQ(boxes.shown[1].title, "edit_mix_same_name_title");
    EXPECT_EQ(boxes.shown[2].message, "IDD_SAVE_AS_DIALOG");
    EXPECT_EQ(boxes.lastDialogControls[MixSaveAsDialog::nameField].text, "Taken") << "the entered name is shown again";
    EXPECT_EQ(names(), "Original|Taken");
}

TEST_F(MixNaming, AFailedSaveIsReportedAndLeavesTheStoredMixAndTheChangedFlag)
{
    // One way for a save to fail, with the step that causes it and the step that undoes it. The
    // name marks the case in failure messages.
    struct Case
    {
        const char* name;
        std::function<void()> breakSave, mendSave;
    };
    const std::vector<Case> cases{
        {"the library refuses the record",
         [] { tool("CREATE TRIGGER refuse BEFORE UPDATE ON mixes BEGIN SELECT RAISE(ABORT, 'refused'); END;"); },
         [] { tool("DROP TRIGGER refuse;"); }},
        {"the document cannot be archived",
         [this] { editor().getTracks().addProcess(new UnarchivableProcess()); },
         [] {}}, // last: the document keeps the process
    };
    for (const auto& c : cases)
    {
        // Taken anew for each case before the editor is changed, so it holds what must still be
        // stored after both failed saves.
        const auto stored = storedState(mixId);
        addClipsToEditor({addTrackWithFile("unsaved")});
        // Set by hand so that a failed save which wrongly cleared the flag would be noticed.
        JuceUndoManager::getInstance()->setChanged(true);
        c.breakSave();
        boxes.shown.clear();
        // Both ways of saving are tried while the fault is in place, and each must report its own
        // error, hence two boxes per case.
        view->saveCurrentMix();
        view->saveCurrentMixRecord("Renamed");
        // Undone before the first check, because a failed ASSERT leaves the function at once and
        // would skip it.
        c.mendSave();

        ASSERT_EQ(boxes.shown.size(), 2u) << c.name;
        for (const auto& box : boxes.shown)
            EXPECT_EQ(box.title, "save_mix_error") << c.name;
        EXPECT_TRUE(JuceUndoManager::getInstance()->hasChanged()) << c.name;
        EXPECT_EQ(storedState(mixId), stored) << c.name;
        EXPECT_EQ(view->getMixRecord(mixId).name, "Original") << c.name << ": the rolled-back name is not cached";
    }
}
} // namespace mix_naming
