// The mix and case info tables over the program's computer library: renames in place (sqlite3 reads
// the names), deletion boxes, the selection that follows the open mix, drag descriptions and drops.
#include "exchange/drag/DragDescriptions.h"
#include "libraryviews/cases/ComputerCaseLibraryComponent.h"
#include "libraryviews/info/CaseInfoTableComponent.h"
#include "libraryviews/info/MixInfoTableComponent.h"
#include "tests/libraryviews/support/MixViewFixture.h"
#include "tests/support/ToolRunner.h"

#include <gtest/gtest.h>

namespace
{
// The computer mix view with the editor's side recorded: opening a mix makes it the open one unless
// the test plays a user who cancels the save prompt; saving the open mix's record renames it.
class EditorRecordingMixView : public ComputerMixLibraryComponent
{
public:
    using ComputerMixLibraryComponent::ComputerMixLibraryComponent;

    // The id is recorded before the prompt is considered, so opened also lists a request that the
    // user cancelled. With cancelSavePrompt set the current mix id stays as it was, which is how a
    // test gets a selected row that differs from the open mix.
    void openMix(juce::int64 mixId) override
    {
        opened.push_back(mixId);
        if (!cancelSavePrompt)
            setCurrentMixId(mixId);
    }
    // The base method is not called, so a rename of the open mix shows up in savedNames and not in
    // the database.
    void saveCurrentMixRecord(const juce::String& name) override { savedNames.add(name); }
    // Keeps the position and the text of the drop without calling the base class, so a drop has no
    // effect beyond these two fields.
    void itemDropped(const SourceDetails& details) override
    {
        droppedAt = details.localPosition;
        droppedDescription = details.description.toString();
    }

    std::vector<juce::int64> opened;
    juce::StringArray savedNames;
    bool cancelSavePrompt = false;
    juce::Point<int> droppedAt;
    juce::String droppedDescription;
};

// The view is declared before the table, so the table, which is made with a reference to it, is
// destroyed first. The table pointer stays empty until a test calls makeTable, and rowOf needs
// that call because it reads the table's ids.
class MixInfoTable : public MixViewFixture
{
protected:
    EditorRecordingMixView editorView{library};
    std::unique_ptr<MixInfoTableComponent> table;

    juce::int64 insertMix(const juce::String& name)
    {
        tl::MixMd record;
        record.name = name;
        return library.insertMix(record);
    }
    // The table made once the library holds its mixes (it loads them as it is made).
    void makeTable()
    {
        table = std::make_unique<MixInfoTableComponent>(editorView);
        table->setSize(169, 300);
    }
    // An id that is not in the table gives the number of ids, one past the last row, and not -1:
    // with two mixes an unknown id yields 2.
    int rowOf(juce::int64 mixId) const
    {
        const auto& ids = table->getIds();
        return int(std::find(ids.begin(), ids.end(), mixId) - ids.begin());
    }
    // Queries the database itself, so a check does not depend on what the table or the library
    // holds in memory.
    static std::string nameOf(juce::int64 mixId)
    {
        return tool("SELECT name FROM mixes WHERE mix_id=" + std::to_string(mixId) + ";");
    }
};

TEST_F(MixInfoTable, RowsAreTheMixesByName)
{
    // Beta is inserted first, so the expected order of Alpha before Beta cannot come from the
    // order of insertion.
    const auto b = insertMix("Beta"), a = insertMix("Alpha");
    makeTable();
    EXPECT_EQ(table->getIds(), (std::vector<juce::int64>{a, b}));
    EXPECT_EQ(table->getCellText(1), "Beta");
    EXPECT_EQ(table->getCellText(-1), "");
}

TEST_F(MixInfoTable, ARenameToAnotherMixsNameIsRefusedAndKeepsTheOldName)
{
    const auto a = insertMix("Alpha"), b = insertMix("Beta");
    makeTable();
    table->setCellText("Beta", rowOf(a));
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].title, juce::translate("edit_mix_same_name_title"));
    EXPECT_EQ(boxes.shown[0].message, juce::translate("edit_mix_same_name_message"));
    EXPECT_EQ(nameOf(a), "Alpha");
    EXPECT_EQ(nameOf(b), "Beta");
    // No mix is open here, so the refused rename must not have gone through the view's save
    // either.
    EXPECT_TRUE(editorView.savedNames.isEmpty());
}

TEST_F(MixInfoTable, TheOpenMixIsRenamedBySavingItUnderTheNewName)
{
    const auto a = insertMix("Alpha");
    makeTable();
    editorView.setCurrentMixId(a);
    table->setCellText("Alpha", rowOf(a));
    EXPECT_TRUE(editorView.savedNames.isEmpty()) << "an unchanged name writes nothing";
    table->setCellText("Renamed", rowOf(a));
    EXPECT_EQ(editorView.savedNames, juce::StringArray("Renamed"));
    // Row -1 is no row: the edit is dropped although a mix is open, and the count stays at the 1
    // from the rename before.
    table->setCellText("Other", -1);
    EXPECT_EQ(editorView.savedNames.size(), 1);
}

TEST_F(MixInfoTable, ARenameOfAnotherRowChangesOnlyThatMixAndLeavesTheOpenMixUnsaved)
{
    const auto open = insertMix("Open"), other = insertMix("Other");
    makeTable();
    editorView.setCurrentMixId(open);
    // This has to be set before the row is selected, because the selection itself asks the view to
    // open the mix. Afterwards Other is the selected row while Open is still the current mix, so
    // the rename must go by the row it is given.
    editorView.cancelSavePrompt = true;
    table->getTableListBox().selectRow(rowOf(other));
    EXPECT_EQ(editorView.getCurrentMixId(), open) << "the user kept the open mix";

    table->setCellText("Renamed", rowOf(other));
    EXPECT_EQ(nameOf(other), "Renamed");
    EXPECT_EQ(nameOf(open), "Open");
    EXPECT_TRUE(editorView.savedNames.isEmpty()) << "the open mix is not saved";
}

TEST_F(MixInfoTable, BlankEditsAndEditsClosedByScrollingRenameNothing)
{
    const auto a = insertMix("Alpha");
    makeTable();
    auto& field = table->getEditField();
    table->cellDoubleClicked(rowOf(a), 3, mouseEventAt(*table, 20, 30, leftButton, 2));
    ASSERT_TRUE(table->isEditing());
    EXPECT_EQ(field.getText(), "Alpha");
    // Three spaces leave nothing once trimmed, so this end of the edit closes the field without a
    // new name.
    field.setText("   ");
    table->editingEnded(field);
    EXPECT_FALSE(table->isEditing());

    table->cellDoubleClicked(rowOf(a), 3, mouseEventAt(*table, 20, 30, leftButton, 2));
    field.setText("Scrolled away");
    // Scrolling closes the edit first, so the editingEnded call that follows finds no edit under
    // way and has nothing to commit.
    table->listWasScrolled();
    EXPECT_FALSE(table->isEditing());
    table->editingEnded(field);

    table->cellDoubleClicked(rowOf(a), 3, mouseEventAt(*table, 20, 30, leftButton, 2));
    field.setText("  Trimmed  ");
    table->editingEnded(field);
    EXPECT_EQ(nameOf(a), "Trimmed") << "the field's end commits the trimmed text";
    EXPECT_TRUE(boxes.shown.empty());
}

TEST_F(MixInfoTable, DeletingAsksWithTheSingularTextsForOneRowAndThePluralOtherwise)
{
    const auto a = insertMix("Alpha");
    insertMix("Beta");
    makeTable();
    table->getTableListBox().selectRow(rowOf(a));
    // One answer is queued, for the first box, and it lets the deletion go ahead. The row is gone
    // by the second call, which therefore asks with no row selected and takes the plural texts.
    boxes.answers = {1};
    table->deleteKeyPressed(rowOf(a));
    table->deleteSelected();
    ASSERT_EQ(boxes.shown.size(), 2u);
    EXPECT_EQ(boxes.shown[0].title, juce::translate("remove_mix_title"));
    EXPECT_EQ(boxes.shown[0].message, juce::translate("remove_mix_from_library_message"));
    EXPECT_EQ(boxes.shown[0].icon, MessageBoxIcon::none);
    EXPECT_EQ(tool("SELECT count(*) FROM mixes WHERE mix_id=" + std::to_string(a) + ";"), "0");
    EXPECT_EQ(boxes.shown[1].title, juce::translate("remove_mixes_title")) << "nothing selected after the delete";
    EXPECT_EQ(boxes.shown[1].message, juce::translate("remove_mixes_from_library_message"));
    EXPECT_EQ(table->getTableListBox().getNumSelectedRows(), 0);
}

TEST_F(MixInfoTable, AChangeOfTheViewSelectsTheOpenMixsRowOrNone)
{
    insertMix("Alpha");
    const auto b = insertMix("Beta");
    makeTable();
    editorView.setCurrentMixId(b);
    // The callback is called directly, so the test does not depend on a change message being
    // delivered by a message loop.
    table->changeListenerCallback(&editorView);
    auto& listBox = table->getTableListBox();
    EXPECT_EQ(listBox.getNumSelectedRows(), 1);
    EXPECT_TRUE(listBox.isRowSelected(rowOf(b)));
    // Exactly one entry is expected: the callback selects the row, the selection opens the mix
    // once, and setting the same current mix again starts no second round.
    EXPECT_EQ(editorView.opened, std::vector<juce::int64>{b}) << "the selection opens its mix";

    // An id of -1 means that no mix is open, so the callback has to clear the selection it made
    // before.
    editorView.setCurrentMixId(-1);
    table->changeListenerCallback(&editorView);
    EXPECT_EQ(listBox.getNumSelectedRows(), 0);
}

TEST_F(MixInfoTable, TheDragDescriptionNamesTheSelectedMixAndPassesXmllint)
{
    insertMix("Alpha");
    const auto b = insertMix("Beta");
    makeTable();
    table->getTableListBox().selectRow(rowOf(b));
    const auto description = table->getDragSourceDescription(table->getTableListBox().getSelectedRows()).toString();
    EXPECT_EQ(parseMixDragDescription(description), std::vector<juce::int64>{b});
    // xmllint is run on a file, so the description is written out first. The first run only parses
    // it, the second reads the source attribute of the root element.
    const auto file = juce::File::getSpecialLocation(juce::File::userHomeDirectory).getChildFile("info-drag.xml");
    ASSERT_TRUE(file.replaceWithText(description));
    EXPECT_NO_THROW(runTool("xmllint", {"--noout", file.getFullPathName().toStdString()}));
    EXPECT_EQ(juce::String(runTool("xmllint", {"--xpath", "string(/mixs/@source)", file.getFullPathName().toStdString()}))
                  .trim(),
              "computer");
}

TEST_F(MixInfoTable, TracksDroppedOnARowGoToTheMixViewUnchanged)
{
    insertMix("Alpha");
    makeTable();
    // The position is deliberately not the origin, so a table that converted or dropped it on the
    // way to the view would be noticed.
    const juce::DragAndDropTarget::SourceDetails details("<tracks source=\"device\"><track localID=\"4\"/></tracks>",
                                                         nullptr, {12, 30});
    table->itemDropped(details);
    EXPECT_EQ(editorView.droppedAt, juce::Point<int>(12, 30));
    EXPECT_EQ(editorView.droppedDescription, details.description.toString());
    EXPECT_TRUE(table->shouldDrawDragImageWhenOver());
}

TEST_F(MixInfoTable, ACaseMayTakeAnotherCasesName)
{
    // Cases already in the library are removed so that the ids can be compared exactly. The query
    // has returned its ids before the first write lock is taken, and each deletion takes its own
    // lock.
    for (const auto id : library.queryCaseIds(nullptr, {}, 0))
    {
        const MusicRepository::WriteLock lock(library);
        library.deleteCase(lock, id);
    }
    tl::CaseMd record;
    record.name = "First";
    const auto first = library.insertCase(record);
    record.name = "Second";
    const auto second = library.insertCase(record);
    ComputerCaseLibraryComponent cases(library);
    CaseInfoTableComponent caseTable(cases);
    ASSERT_EQ(caseTable.getIds(), (std::vector<juce::int64>{first, second}));
    // Row 1 is the second case. Unlike with mixes, a name already in use brings no box: both the
    // database and the cell then show First twice.
    caseTable.setCellText("First", 1);
    EXPECT_TRUE(boxes.shown.empty());
    EXPECT_EQ(tool("SELECT name FROM cases WHERE case_id=" + std::to_string(second) + ";"), "First");
    EXPECT_EQ(caseTable.getCellText(1), "First");
}
} // namespace
