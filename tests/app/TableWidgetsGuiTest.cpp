// The library tables' base under the test's display: the striped rows to the bottom of the view,
// the scroll-bar corner, the column layout kept in the settings file across a restart, the header's
// column menu in collation order, and Ctrl+Down left to the window.
#include "app/tables/CustomTableListComponent.h"
#include "app/native/AlertWindowMessageBoxes.h"
#include "foundation/settings/SettingsKeys.h"
#include "foundation/settings/UserSettings.h"
#include "tests/app/ProbeWindow.h"
#include "tests/support/RecordingBoxesAndMenus.h"
#include "tests/support/WindowTestProcess.h"

#include <gtest/gtest.h>

#include <atomic>

namespace table_gui
{
using probe_window::hexOf;
using probe_window::ProbeWindow;
using probe_window::Screenshot;

struct Column
{
    juce::String title;
    int width;
};

// A table of empty rows with the columns given (ids 1, 2, ...), their saved layout restored.
class ColumnsTable : public CustomTableListComponent
{
public:
    // The columns are created here and not in the base's constructor, where this class's override
    // would not be reached and the member columns would not exist yet. The layout is restored
    // last, because it applies to columns already in the header, found by id.
    ColumnsTable(const juce::String& name, int rows, std::vector<Column> columns)
        : CustomTableListComponent(name), rows(rows), columns(std::move(columns))
    {
        createColumns();
        restoreHeaderState();
    }

    int getNumRows() override { return rows; }
    void createColumns() override
    {
        // Ids start at 1 because the header takes 0 for no column. For tracksColumns this gives
        // Time 1, Artist 2 and BPM 3, the numbers the tests use.
        int id = 1;
        for (const auto& column : columns)
            getTableListBox().getHeader().addColumn(column.title, id++, column.width);
    }

private:
    int rows;
    std::vector<Column> columns;
};

// A table with the base's one column.
class PlainTable : public CustomTableListComponent
{
public:
    // createColumns is not overridden, so the call adds what the base provides.
    explicit PlainTable(const juce::String& name) : CustomTableListComponent(name)
    {
        createColumns();
        restoreHeaderState();
    }
    int getNumRows() override { return 0; }
};

// A window of 400 x 200 with the table at its left (300 wide) and, at its right, an editor that
// takes the focus away from it.
class TableWindow : public ProbeWindow
{
public:
    // The table sits at the window's origin, so one pair of coordinates serves for clicks,
    // screenshots and the table's own rows.
    explicit TableWindow(std::unique_ptr<CustomTableListComponent> shownTable)
        : ProbeWindow("Table probe", {100, 100, 400, 200}), table(std::move(shownTable))
    {
        addAndMakeVisible(*table);
        addAndMakeVisible(elsewhere);
        table->setBounds(0, 0, 300, 200);
        elsewhere.setBounds(300, 0, 100, 200);
    }

    // Owned by the window: when the window goes the table goes too, and that is when its layout is
    // written to the settings.
    std::unique_ptr<CustomTableListComponent> table;
    juce::TextEditor elsewhere;
};

class TableGui : public testing::Test
{
protected:
    // Declared before the look, so it exists before the look is set up and outlives it.
    WindowTestProcess process;
    probe_window::DefaultLook look;
};

// The y values in the tests rest on these two numbers; the stripes test asserts both before it
// uses them.
constexpr int headerHeight = 19, rowHeight = 17;
const std::vector<Column> tracksColumns{{"Time", 100}, {"Artist", 100}, {"BPM", 60}};

// The colour the empty area at y shows: bands of the row height below the header, odd ones darker.
std::string stripeAt(int y, juce::uint32 even, juce::uint32 odd)
{
    // At y 44 the band is (44 - 19) / 17 = 1, so odd; at y 87 it is 68 / 17 = 4, so even. y must
    // not lie inside the header.
    return hexOf(((y - headerHeight) / rowHeight) % 2 == 1 ? odd : even);
}

juce::String headerSetting(const juce::String& table)
{
    return settings::getUserSettings().getValue(table + settings::keys::tableHeaderSuffix);
}

TEST_F(TableGui, RowsAreStripedToTheBottomInTheColoursOfFocusAndSelection)
{
    // Three rows of 17 below a header of 19 end at y 70, so the larger y values test the empty
    // area. The column is 280 wide and its cells are empty, so x 150 shows the bare background.
    TableWindow window(std::make_unique<ColumnsTable>("Stripes", 3, std::vector<Column>{{"Artist", 280}}));
    const auto id = window.show();
    ASSERT_EQ(window.table->getTableListBox().getHeaderHeight(), headerHeight);
    ASSERT_EQ(window.table->getTableListBox().getRowHeight(), rowHeight);

    {
        Screenshot screen(id);
        // Rows 0 to 2, the fourth band (70 to 86) and the bands below, down to the last line.
        for (int y : {19, 27, 44, 61, 70, 86, 87, 120, 150, 199})
            EXPECT_EQ(screen.at(150, y), stripeAt(y, 0xff262626, 0xff222222)) << "y " << y;
    }

    // y 44 lies in row 1: the click selects that row and gives the table the focus.
    xtools::click(id, 150, 44);
    probe_window::letMessagesRun();
    ASSERT_TRUE(window.table->getTableListBox().hasKeyboardFocus(true));
    {
        Screenshot screen(id);
        EXPECT_EQ(screen.at(150, 27), "393939");
        // Row 1 would be an odd band, but the selection colour replaces the stripe.
        EXPECT_EQ(screen.at(150, 44), "4B4B4B");
        // Of these only 78 lies in an odd band, (78 - 19) / 17 = 3. The stripes go on below the
        // last row in the brighter pair of colours.
        for (int y : {61, 78, 95, 199})
            EXPECT_EQ(screen.at(150, y), stripeAt(y, 0xff393939, 0xff343434)) << "y " << y;
    }

    // x 350 lies in the editor, which begins at 300, so the table loses the focus but not its
    // selection.
    xtools::click(id, 350, 100);
    probe_window::letMessagesRun();
    ASSERT_FALSE(window.table->getTableListBox().hasKeyboardFocus(true));
    {
        Screenshot screen(id);
        // Row 1 stays marked in a duller shade, while the stripes return to the colours they had
        // before the click.
        EXPECT_EQ(screen.at(150, 44), "383838");
        EXPECT_EQ(screen.at(150, 27), "262626");
        EXPECT_EQ(screen.at(150, 78), "222222");
    }
}

TEST_F(TableGui, TheCornerBetweenTwoScrollBarsIsNearBlackWithABlackEdge)
{
    // The columns add up to 600 in a table 300 wide, and 30 rows of 17 make 510 in a height of
    // 200, so both scroll bars are needed.
    TableWindow window(std::make_unique<ColumnsTable>(
        "Corner", 30, std::vector<Column>{{"Time", 200}, {"Artist", 200}, {"BPM", 200}}));
    const auto id = window.show();
    auto& box = window.table->getTableListBox();
    ASSERT_TRUE(box.getVerticalScrollBar().isVisible());
    ASSERT_TRUE(box.getHorizontalScrollBar().isVisible());
    // The bars' bounds are converted to window coordinates, which the screenshot uses.
    const auto vertical = window.getLocalArea(&box.getVerticalScrollBar(), box.getVerticalScrollBar().getLocalBounds());
    const auto horizontal =
        window.getLocalArea(&box.getHorizontalScrollBar(), box.getHorizontalScrollBar().getLocalBounds());
    // The corner takes its x range from the vertical bar and its y range from the horizontal one:
    // the rectangle that neither bar covers.
    const auto corner = juce::Rectangle<int>::leftTopRightBottom(vertical.getX(), horizontal.getY(),
                                                                 vertical.getRight(), horizontal.getBottom());
    // With 3 pixels or more each way the edge, the centre and the last pixel are different pixels.
    ASSERT_GE(corner.getWidth(), 3);
    ASSERT_GE(corner.getHeight(), 3);

    Screenshot screen(id);
    EXPECT_EQ(screen.at(corner.getCentreX(), corner.getCentreY()), "0D0D0D");
    // The right and bottom bounds are exclusive, hence the - 1. The black edge runs along the left
    // and the top, so this last pixel has the inner colour.
    EXPECT_EQ(screen.at(corner.getRight() - 1, corner.getBottom() - 1), "0D0D0D");
    EXPECT_EQ(screen.at(corner.getX(), corner.getCentreY()), "000000");
    EXPECT_EQ(screen.at(corner.getCentreX(), corner.getY()), "000000");
}

TEST_F(TableGui, AColumnWidthDraggedOnTheHeaderIsKeptInTheSettingsFileAcrossARestart)
{
    {
        // The block ends the window and its table before the settings are closed; otherwise the
        // new width would not be in the file yet.
        TableWindow window(std::make_unique<ColumnsTable>("Tracks", 3, tracksColumns));
        const auto id = window.show();
        // The edge between Time and Artist, dragged 50 pixels to the right.
        xtools::drag(id, 100, 9, 150, 9);
        probe_window::letMessagesRun();
        EXPECT_EQ(window.table->getTableListBox().getHeader().getColumnWidth(1), 150);
    }
    // Closed here so that the width read next comes from the file on disk.
    settings::closeUserSettings();

    const auto width = runTool("xmllint", {"--xpath",
                                           "string(/PROPERTIES/VALUE[@name='Tracks_TableHeader']/TABLELAYOUT/"
                                           "COLUMN[@id='1']/@width)",
                                           settings::userSettingsFile().getFullPathName().toStdString()});
    // Compared as a number, so 150 and 150.0 both pass. If the layout were missing, xmllint would
    // give an empty text and stod would throw.
    EXPECT_EQ(std::stod(width), 150.0);

    // Created with a width of 100 again, so 150 can only come from the saved layout. Artist still
    // has 100: the drag widened Time without taking from its neighbour.
    ColumnsTable restarted("Tracks", 3, tracksColumns);
    EXPECT_EQ(restarted.getTableListBox().getHeader().getColumnWidth(1), 150);
    EXPECT_EQ(restarted.getTableListBox().getHeader().getColumnWidth(2), 100);
}

TEST_F(TableGui, AnEmptySettingKeepsTheColumnsThatWereCreated)
{
    // An entry that exists but is empty, unlike the table Fresh below, which has no saved layout.
    settings::getUserSettings().setValue("Plain_TableHeader", "");
    PlainTable plain("Plain");
    auto& header = plain.getTableListBox().getHeader();
    // The argument false counts hidden columns too.
    ASSERT_EQ(header.getNumColumns(false), 1);
    EXPECT_EQ(header.getColumnIdOfIndex(0, false), 1);
    EXPECT_EQ(header.getColumnWidth(1), 47);
    EXPECT_EQ(header.getColumnName(1), "");
    EXPECT_TRUE(header.isColumnVisible(1));

    // The list box makes its header 100 x 28; the table shows it 19 high.
    EXPECT_EQ(XTableListBox("bare", nullptr).getXTableHeader().getBounds(), juce::Rectangle<int>(0, 0, 100, 28));
    EXPECT_EQ(plain.getTableListBox().getHeaderHeight(), 19);

    // A table without a saved layout keeps its own too, and writes it when it goes.
    {
        ColumnsTable fresh("Fresh", 0, tracksColumns);
        EXPECT_EQ(fresh.getTableListBox().getHeader().getNumColumns(true), 3);
    }
    // Read after the block, because the layout is written when the table is destroyed.
    EXPECT_TRUE(headerSetting("Fresh").contains("TABLELAYOUT"));
}

TEST_F(TableGui, TheHeaderMenuListsColumnsInCollationOrderTickedWhenVisibleAndTogglesTheChoice)
{
    TableWindow window(std::make_unique<ColumnsTable>("Menu", 3, tracksColumns));
    const auto id = window.show();
    auto& header = window.table->getTableListBox().getHeader();
    const int bpm = 3;
    RecordingBoxesAndMenus boxes;
    // One answer for each of the two menus. The ids of the menu items are the column ids, so 3
    // chooses BPM both times: first to hide it, then to show it again.
    boxes.answers = {bpm, bpm};

    // Reduces a recorded menu to its texts and ticks. An index with no menu throws from at().
    const auto itemsOfMenu = [&](std::size_t index) {
        std::vector<std::pair<std::string, bool>> items;
        for (const auto& item : boxes.menus.at(index))
            items.emplace_back(item.text.toStdString(), item.ticked);
        return items;
    };
    // The click lands on the Time column, yet BPM is what changes: the chosen item decides, not
    // the column under the mouse.
    probe_window::rightClick(id, 50, 9);
    probe_window::letMessagesRun();
    ASSERT_EQ(boxes.menus.size(), 1u);
    using Items = std::vector<std::pair<std::string, bool>>;
    // The columns were created as Time, Artist, BPM. The ticks were recorded when the menu opened,
    // so BPM is still ticked here although the next check finds it hidden.
    EXPECT_EQ(itemsOfMenu(0), (Items{{"Artist", true}, {"BPM", true}, {"Time", true}}));
    EXPECT_EQ(boxes.menus[0][1].id, bpm);
    EXPECT_FALSE(header.isColumnVisible(bpm));

    probe_window::rightClick(id, 50, 9);
    probe_window::letMessagesRun();
    ASSERT_EQ(boxes.menus.size(), 2u);
    // A hidden column stays in the menu without its tick, so it can be brought back.
    EXPECT_EQ(itemsOfMenu(1), (Items{{"Artist", true}, {"BPM", false}, {"Time", true}}));
    EXPECT_TRUE(header.isColumnVisible(bpm));
}

// The real menu window: the user reads the items' titles and chooses the first (Artist).
TEST_F(TableGui, TheHeaderMenuWindowShowsTheColumnsAlphabetically)
{
    TableWindow window(std::make_unique<ColumnsTable>("Shown", 3, tracksColumns));
    const auto id = window.show();
    AlertWindowMessageBoxes boxes;
    juce::StringArray titles;
    // Set by the simulated user and read by the message loop on another thread, hence atomic.
    std::atomic<bool> done{false};
    ModalUser user([&](ModalUser& u) {
        juce::Component* menu = nullptr;
        // A failed assertion leaves only this lambda. done then stays false, and the loop below
        // gives up after 15 seconds.
        ASSERT_TRUE(u.waitUntil([&] { return (menu = probe_window::openMenuWindow()) != nullptr; }));
        juce::Point<int> artist;
        // Components may be touched only on the message thread, so the titles and the position are
        // copied out there for later use.
        u.onMessageThread([&] {
            titles = probe_window::itemTitlesOf(*menu);
            artist = probe_window::itemCentreOf(*menu, 0);
        });
        probe_window::chooseItemAt(artist);
        // The menu must be gone before done is set, or the message loop could stop before the
        // choice has been handled.
        u.waitUntil([] { return probe_window::openMenuWindow() == nullptr; });
        done = true;
    });
    probe_window::rightClick(id, 50, 9);
    // The messages have to run here for the menu to open and for the user's onMessageThread call
    // to be served.
    runMessagesUntil([&] { return done.load(); }, 15000);
    user.finish();
    EXPECT_EQ(titles.joinIntoString(","), "Artist,BPM,Time");
    // The first item is Artist, whose id is 2. A choice taken as a position would have hidden Time
    // instead.
    EXPECT_FALSE(window.table->getTableListBox().getHeader().isColumnVisible(2));
}

TEST_F(TableGui, CtrlDownReachesTheWindowAndLeavesTheSelectionWhileDownMovesIt)
{
    TableWindow window(std::make_unique<ColumnsTable>("Keys", 3, tracksColumns));
    const auto id = window.show();
    auto& box = window.table->getTableListBox();
    EXPECT_FALSE(window.table->hasSelection());
    // y 27 lies in row 0, and the click also gives the table the focus that the keys need.
    xtools::click(id, 150, 27);
    probe_window::letMessagesRun();
    ASSERT_EQ(box.getSelectedRow(), 0);
    EXPECT_TRUE(window.table->hasSelection());

    xtools::key(id, "ctrl+Down");
    probe_window::letMessagesRun();
    EXPECT_EQ(box.getSelectedRow(), 0);
    // The list did not use the key, so it went on to the window, which recorded it.
    ASSERT_EQ(window.keysReached.size(), 1u);
    EXPECT_EQ(window.keysReached[0], juce::KeyPress(juce::KeyPress::downKey, juce::ModifierKeys::ctrlModifier, 0));

    xtools::key(id, "Down");
    probe_window::letMessagesRun();
    EXPECT_EQ(box.getSelectedRow(), 1);
    // Still one: the plain Down was used up by the list and did not reach the window.
    EXPECT_EQ(window.keysReached.size(), 1u);
}
} // namespace table_gui
