// The in-place rename of the mix info table on screen, with the message loop running: the 500 ms
// delay after a slow second click, the double click, and what closes the field with or without a
// rename (sqlite3 reads the names).
#include "libraryviews/info/MixInfoTableComponent.h"
#include "tests/app/ProbeWindow.h"
#include "tests/libraryviews/support/MixViewFixture.h"
#include "tests/support/MessageLoop.h"
#include "tests/support/WindowTestProcess.h"

#include <gtest/gtest.h>

namespace
{
// The windowed process comes first: JUCE must start as an application.
struct InfoTableWindowProcess
{
    WindowTestProcess process;
};

// Clicks are handed straight to the table's cell callbacks, while timers, focus changes and posted
// work need the message loop and a window on screen. The tests therefore alternate between
// clicking and running messages for a set time. Stored names are read back with sqlite to tell a
// closed field from a committed rename.
class MixInfoTableEditingGui : public InfoTableWindowProcess, public MixViewFixture
{
protected:
    juce::int64 alpha = -1, beta = -1;
    std::unique_ptr<MixInfoTableComponent> table;
    juce::TextButton elsewhere{"elsewhere"};
    probe_window::ProbeWindow window{"Mix info table probe", {50, 50, 300, 300}};

    MixInfoTableEditingGui()
    {
        alpha = addMix("Alpha");
        beta = addMix("Beta");
        // Made after both mixes are stored, so that they are there as its rows 0 and 1, Alpha and
        // Beta.
        table = std::make_unique<MixInfoTableComponent>(*view);
        table->setBounds(0, 0, 169, 260);
        elsewhere.setBounds(0, 270, 100, 20);
        // Gives the tests something outside the table that can take the focus away from the edit
        // field.
        elsewhere.setWantsKeyboardFocus(true);
        window.addAndMakeVisible(*table);
        window.addAndMakeVisible(elsewhere);
        window.show();
    }
    ~MixInfoTableEditingGui() override
    {
        // The window goes off the screen first, so the table is no longer showing when it is
        // deleted.
        window.removeFromDesktop();
        table.reset();
    }

    // A double click arrives as a cell click with a count of 2 followed by the double-click call.
    // The single click before it is not included, and the row is not selected here.
    void click(int row, int clicks = 1)
    {
        const auto e = mouseEventAt(*table, 20, 30, leftButton, clicks);
        table->cellClicked(row, 3, e);
        if (clicks == 2)
            table->cellDoubleClicked(row, 3, e);
    }
    // Runs the loop for the full time, since the condition is never true, and then tells whether
    // the field is open.
    bool editingAfter(int milliseconds)
    {
        runMessagesUntil([] { return false; }, milliseconds);
        return table->isEditing();
    }
};

TEST_F(MixInfoTableEditingGui, ASlowSecondClickOpensTheFieldHalfASecondLater)
{
    table->getTableListBox().selectRow(0);
    click(0);
    EXPECT_FALSE(editingAfter(700)) << "one click only selects";
    click(0);
    // The two waits enclose the 500 ms delay: still closed after 350 ms, open by 750 ms.
    EXPECT_FALSE(editingAfter(350));
    EXPECT_TRUE(editingAfter(400));
    EXPECT_EQ(table->getEditField().getText(), "Alpha");
    EXPECT_EQ(table->getEditField().getBounds().getHeight(), table->getTableListBox().getHeaderHeight() - 3);
}

TEST_F(MixInfoTableEditingGui, ADoubleClickOpensTheFieldAtOnceAndNoSecondTimeLater)
{
    // The first half of the double click. It could start the slow-click timer, which the second
    // half has to drop.
    click(1);
    click(1, 2);
    EXPECT_TRUE(table->isEditing());
    // The typed text is a marker: if the field were opened a second time, it would show the mix's
    // name again.
    table->getEditField().setText("Typed");
    EXPECT_TRUE(editingAfter(700));
    EXPECT_EQ(table->getEditField().getText(), "Typed") << "the timer of the double click's first half was dropped";
}

TEST_F(MixInfoTableEditingGui, SelectionChangeAndFocusLossOfTheTableCloseTheFieldWithoutRenaming)
{
    click(0, 2);
    table->getEditField().setText("Not this");
    table->getTableListBox().selectRow(1);
    EXPECT_FALSE(table->isEditing());

    click(1, 2);
    table->getEditField().setText("Nor this");
    // This is the focus loss of the table, called directly. It discards the text, unlike the focus
    // loss of the field in the next test.
    table->focusLost(juce::Component::focusChangedDirectly);
    EXPECT_FALSE(table->isEditing());
    // Gives a rename that might have been posted the time to run before the names are read.
    runMessagesUntil([] { return false; }, 100);
    EXPECT_EQ(tool("SELECT name FROM mixes ORDER BY name;"), "Alpha\nBeta");
}

TEST_F(MixInfoTableEditingGui, TheFieldsFocusLossCommitsTheRename)
{
    click(0, 2);
    // The field must hold the focus first, or moving it elsewhere would cause no focus loss and no
    // commit.
    ASSERT_TRUE(table->getEditField().hasKeyboardFocus(true));
    table->getEditField().setText("Gamma");
    elsewhere.grabKeyboardFocus();
    runMessagesUntil([this] { return !table->isEditing(); }, 1000);
    EXPECT_EQ(tool("SELECT name FROM mixes WHERE mix_id=" + std::to_string(alpha) + ";"), "Gamma");
}
} // namespace
