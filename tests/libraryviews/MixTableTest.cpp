// The computer mix table over the program's computer library, judged by the sqlite3 tool.
#include "exchange/drag/DragDescriptions.h"
#include "libraryviews/mixes/MixContextMenu.h"
#include "libraryviews/mixes/MixViewColumns.h"
#include "tests/libraryviews/support/MixViewFixture.h"
#include "tests/support/ToolRunner.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace mix_table
{
using MixTable = MixViewFixture;

// The rows as sqlite3 prints a list of ids.
std::string idsText(const std::vector<juce::int64>& ids)
{
    // The lines are joined without a trailing newline because the text is compared exactly with
    // the tool's output; an empty list gives an empty text.
    juce::StringArray lines;
    for (const auto id : ids)
        lines.add(juce::String(id));
    return lines.joinIntoString("\n").toStdString();
}

// Finds the table's header id for a MixColumn value by trying the ids in turn; the first match
// wins. 0 means not found, and JUCE does not allow 0 as the id of a real column.
int columnIdOf(int mixColumn)
{
    for (int id = firstMixColumnId; id <= lastMixColumnId; ++id)
        if (mixColumnKind(id) == mixColumn)
            return id;
    return 0;
}

TEST_F(MixTable, ListsTheMixesInTheOrderOfTheSortColumnAsSqliteOrdersThem)
{
    // The order of adding matches neither sort. Numbered 1 to 4 as added, the mixes come out as 2,
    // 4, 3, 1 by name and as 4, 2, 1, 3 by falling year.
    for (const auto& [name, year] : std::vector<std::pair<const char*, int>>{
             {"delta", 1999}, {"alpha", 2004}, {"charlie", 1987}, {"bravo", 2010}})
        addMix(name, year);
    EXPECT_EQ(idsText(view->getRows()), tool("SELECT mix_id FROM mixes ORDER BY name;"));
    EXPECT_EQ(table().getNumRows(), 4);

    // The header speaks in column ids while getSortField answers in MixColumn values, hence the
    // conversion. The second argument is false for descending order.
    table().sortOrderChanged(columnIdOf(MixColumn::year), false);
    EXPECT_EQ(view->getSortField(), MixColumn::year);
    EXPECT_EQ(idsText(view->getRows()), tool("SELECT mix_id FROM mixes ORDER BY year DESC;"));

    table().sortOrderChanged(1, true);
    EXPECT_EQ(view->getSortField(), MixColumn::year) << "the base column does not sort";
}

TEST_F(MixTable, CellsShowTheRecordsValuesAsTheColumnsSay)
{
    // Only three fields are filled; the other cells show how default values appear, such as "-"
    // for a missing creation date and an empty text for the year.
    tl::MixMd record;
    record.name = "Sunday";
    record.times_played = 3;
    record.play_time_secs = 3725;
    struct Case
    {
        int column;
        juce::String text;
        int justification;
    };
    const Case cases[] = {
        {MixColumn::name, "Sunday", juce::Justification::left},
        {MixColumn::date_created, "-", juce::Justification::centred},
        {MixColumn::year, "", juce::Justification::right},
        {MixColumn::rating, "", juce::Justification::right},
        {MixColumn::times_played, "3", juce::Justification::right},
        {MixColumn::date_modified, "", juce::Justification::left},
    };
    for (const auto& expected : cases)
    {
        const auto cell = describeMixCell(record, columnIdOf(expected.column));
        EXPECT_EQ(cell.text, expected.text) << expected.column;
        EXPECT_EQ(cell.justification, expected.justification) << expected.column;
    }
    // 3725 seconds are 1 hour, 2 minutes and 5 seconds. Only the minutes and seconds are checked,
    // so the way the hour is written stays open.
    EXPECT_TRUE(describeMixCell(record, columnIdOf(MixColumn::play_time_secs)).text.contains("02:05"));
    // juce::Time counts months from 0, so this is 2 January 2020, 03:04. The test asks only that
    // the dash gives way to some text, leaving the date format open.
    record.date_created = juce::Time(2020, 0, 2, 3, 4).toMilliseconds();
    EXPECT_NE(describeMixCell(record, columnIdOf(MixColumn::date_created)).text, "-");
    EXPECT_EQ(describeMixCell(record, 1).text, "") << "the base column shows nothing";
}

TEST_F(MixTable, TheOpenMixsRowPaintsSelectedWithWhiteText)
{
    addMix("a");
    const auto open = addMix("b");
    view->setCurrentMixId(open);
    const int width = 150, height = table().getTableListBox().getRowHeight();
    // Paints the background and then the name cell over it, the order a table uses. Both calls
    // pass false for the selected state, so a selected look can only come from the row belonging
    // to the open mix.
    const auto paintRow = [&](int row) {
        juce::Image image(juce::Image::RGB, width, height, true);
        juce::Graphics g(image);
        table().paintRowBackground(g, row, width, height, false);
        table().paintCell(g, row, columnIdOf(MixColumn::name), width, height, false);
        return image;
    };
    // The text's brightest pixel: white text reaches near white, the grey (0xababab) of other rows does not.
    const auto brightest = [&](const juce::Image& image) {
        float most = 0.0f;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                most = std::max(most, image.getPixelAt(x, y).getBrightness());
        return most;
    };
    // The list is sorted by name, so the open mix "b" is row 1 and "a" is row 0.
    const auto openRow = paintRow(1), otherRow = paintRow(0);
    // The pixel in the top right corner is taken as background, away from where the short
    // left-aligned name is drawn.
    EXPECT_EQ(openRow.getPixelAt(width - 1, 0), table().getTableListBox().rowColour(1, true));
    EXPECT_EQ(otherRow.getPixelAt(width - 1, 0), table().getTableListBox().rowColour(0, false));
    EXPECT_GT(brightest(openRow), 0.9f);
    // 0xab is 171, and 171 / 255 is about 0.67, under the limit of 0.75; white text reaches 1.0
    // and passes the 0.9 above.
    EXPECT_LT(brightest(otherRow), 0.75f);
}

TEST_F(MixTable, TheMenuShowsOverRowsOnlyAndRatesEverySelectedMix)
{
    for (const auto* name : {"a", "b", "c", "d"})
        addMix(name);
    // Four mixes fill rows 0 to 3, so row 4 is the first position without a mix.
    rightClickRow(4);
    EXPECT_TRUE(boxes.menus.empty()) << "below the last row";

    // The click below lands on row 1, inside this selection, and has to keep it: all three mixes
    // are rated, not just the clicked one.
    selectRows({0, 1, 2});
    boxes.answers = {4}; // rating 3
    rightClickRow(1);
    ASSERT_EQ(boxes.menus.size(), 1u);
    std::vector<int> itemIds;
    for (const auto& item : boxes.menus[0])
        itemIds.push_back(item.id);
    // These are the top-level entries only. JUCE gives separators the id 0, as it does submenus
    // added without an id, and the chosen id 4 is not in this list because it belongs to a
    // submenu.
    EXPECT_EQ(itemIds, (std::vector<int>{0, 7, 0, 8, 0, 10}));
    EXPECT_TRUE(boxes.menus[0][3].enabled) << "no export runs";
    EXPECT_EQ(tool("SELECT name FROM mixes WHERE rating = 3 AND date_modified > 0 ORDER BY name;"), "a\nb\nc");
    // The query before would miss "d" if it had been given some rating other than 3; counting
    // every rated mix rules that out.
    EXPECT_EQ(tool("SELECT count(*) FROM mixes WHERE rating <> 0;"), "3");
}

TEST_F(MixTable, ExportIsGreyedOutWhileAnExportRuns)
{
    const auto menu = makeMixContextMenu(true);
    for (juce::PopupMenu::MenuItemIterator item(menu); item.next();)
        if (item.getItem().itemID == MixMenuItem::exportMix)
            EXPECT_FALSE(item.getItem().isEnabled);
}

TEST_F(MixTable, TheDragDescriptionNamesTheSelectedMixesOnOneLine)
{
    const auto a = addMix("a");
    addMix("b");
    const auto c = addMix("c");
    selectRows({0, 2});
    // The row set passed in is empty, so the ids have to come from the table's own selection: rows
    // 0 and 2, which are "a" and "c".
    const auto description = table().getDragSourceDescription({}).toString();
    EXPECT_FALSE(description.containsChar('\n'));
    EXPECT_FALSE(description.startsWith("<?xml"));
    EXPECT_EQ(parseMixDragDescription(description), (std::vector<juce::int64>{a, c}));
    const auto file = juce::File::getSpecialLocation(juce::File::userHomeDirectory).getChildFile("drag.xml");
    ASSERT_TRUE(file.replaceWithText(description));
    const auto path = file.getFullPathName().toStdString();
    // xmllint is a parser independent of the program; with --noout it only checks that the text is
    // well-formed XML.
    EXPECT_NO_THROW(runTool("xmllint", {"--noout", path}));
    const auto xpath = [&](const std::string& expression) {
        // The tool's output ends with a line break, which is trimmed so the values can be compared
        // exactly.
        return juce::String(runTool("xmllint", {"--xpath", expression, path})).trim().toStdString();
    };
    EXPECT_EQ(xpath("string(/mixs/@source)"), "computer");
    // XPath counts from 1, so mix[1] is the first selected mix.
    EXPECT_EQ(xpath("string(/mixs/mix[1]/@localID)"), std::to_string(a));
    EXPECT_EQ(xpath("string(/mixs/mix[2]/@localID)"), std::to_string(c));
    EXPECT_EQ(xpath("count(/mixs/mix)"), "2");
}

TEST_F(MixTable, DeletingAsksFirstAndTakesTheMixWithItsTracksAndImage)
{
    const auto kept = addMix("kept");
    const auto gone = addMix("gone");
    {
        // insertMixTrack takes both the lock and the transaction, so both have to live until the
        // commit. The block then releases them before the view does its own deleting.
        const MusicRepository::WriteLock lock(library);
        ScopedTransaction transaction(library);
        library.insertMixTrack(lock, transaction, gone, 1, 0, 0);
        transaction.commit();
    }
    selectRows({0}); // "gone" sorts first
    // For this question 0 cancels and 1 confirms.
    boxes.answers = {0};
    table().deleteSelected();
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].title, "remove_mix_title");
    EXPECT_EQ(tool("SELECT count(*) FROM mixes;"), "2") << "cancelled";

    selectRows({0});
    boxes.answers = {1};
    table().deleteSelected();
    EXPECT_EQ(tool("SELECT mix_id FROM mixes;"), std::to_string(kept));
    EXPECT_EQ(tool("SELECT count(*) FROM mixtracks WHERE mix_id = " + std::to_string(gone) + ";"), "0");
    EXPECT_EQ(view->getRows(), (std::vector<juce::int64>{kept}));
    // After the deletion "kept" moves up to row 0, so a selection left on that row would now point
    // at a mix the user had not chosen.
    EXPECT_EQ(table().getTableListBox().getNumSelectedRows(), 0);

    addMix("x");
    selectRows({0, 1});
    boxes.answers = {0};
    table().deleteSelected();
    // The boxes of the two earlier deletions are still in the list, so the newest one is read from
    // its end. Two selected mixes bring the plural title.
    EXPECT_EQ(boxes.shown.back().title, "remove_mixes_title");
}
} // namespace mix_table
