/*
 * Compares the rows of a computer view with what the sqlite3 tool returns for the same question,
 * over a library of 10000 tracks. Sorting, text search and the genre filter are each checked
 * against a separately written SQL statement. The library is made once and shared by all tests of
 * the suite, while every test makes its own view, so the tests may only read from it.
 */
#include "libraryviews/tracks/TrackViewColumns.h"
#include "musicdb/records/TrackColumns.h"
#include "tests/libraryviews/support/LargeLibrary.h"
#include "tests/libraryviews/support/TrackViewFixture.h"
#include "tests/musicdb/support/RepositoryFixture.h"

#include <gtest/gtest.h>

namespace
{
class TrackLibraryQuery : public TrackViewFixture
{
protected:
    // Runs once before the first test of the suite. The library is held by a pointer because a
    // static object would be built before main, ahead of any test setup.
    static void SetUpTestSuite()
    {
        const auto home = juce::File::getSpecialLocation(juce::File::userHomeDirectory);
        library = new LargeLibrary(home.getChildFile("large"), 10000);
    }
    static void TearDownTestSuite()
    {
        delete library;
        library = nullptr;
    }

    static LargeLibrary* library;
};

LargeLibrary* TrackLibraryQuery::library = nullptr;

TEST_F(TrackLibraryQuery, EverySortColumnOrdersAsTheSqliteToolDoes)
{
    auto view = makeComputerView(library->repository());
    for (const auto& column : trackViewColumns())
        for (bool descending : {false, true})
        {
            SCOPED_TRACE(trackColumnName(column.column) + (descending ? " descending" : " ascending"));
            view->setSort(column.column, descending);
            // Whole lists are compared, so tracks with equal values must also come in the same
            // order as in the tool's result.
            const auto expected = library->toolIds("SELECT track_id FROM tracks" + toolOrderBy(column.column, descending));
            // An empty or short answer from the tool would otherwise be blamed on the view.
            ASSERT_EQ(expected.size(), 10000u);
            EXPECT_EQ(view->getRows(), expected);
        }
}

TEST_F(TrackLibraryQuery, AscendingRatingListsFiveFirst)
{
    auto view = makeComputerView(library->repository());
    // Rating runs against its number: ascending starts with 5, so the order in SQL is reversed for
    // this column.
    view->setSort(TrackColumn::rating, false);
    const auto first = view->getRows().front();
    EXPECT_EQ(library->tool("SELECT rating FROM tracks WHERE track_id = " + std::to_string(first)), "5");
}

TEST_F(TrackLibraryQuery, SearchTextListsTheSubstringMatchesInSortOrder)
{
    auto view = makeComputerView(library->repository());
    view->setSort(TrackColumn::artist, false);
    // The spaces around the word are cut off before the search, or the pattern would miss titles
    // that begin or end with it.
    view->setSearchText("  love ");
    EXPECT_EQ(view->getSearchText(), "love");
    const auto expected = library->toolIds(
        "SELECT track_id FROM tracks WHERE title LIKE '%love%' OR artist LIKE '%love%' OR album LIKE '%love%' "
        "OR genre LIKE '%love%'" + toolOrderBy(TrackColumn::artist, false));
    // The two size checks make sure that the search finds something and also leaves something out.
    // Without them a search that did nothing could pass.
    ASSERT_FALSE(expected.empty());
    EXPECT_LT(expected.size(), 10000u);
    EXPECT_EQ(view->getRows(), expected);
}

TEST_F(TrackLibraryQuery, FilterThatEmptiesTheListIsClearedWithoutSearchText)
{
    auto view = makeComputerView(library->repository());
    view->getFilter().genres.add("polka");
    // Changing the filter through getFilter() has no effect on the rows until requery(). No track
    // has this genre, so the list would be empty, and the view drops the filter and lists
    // everything.
    view->requery();
    EXPECT_EQ(view->getRows().size(), 10000u);
    EXPECT_TRUE(view->getFilter().genres.isEmpty());

    view->setSearchText("love");
    view->getFilter().genres.add("polka");
    // With a search text the empty list stands and the filter is kept.
    view->requery();
    EXPECT_TRUE(view->getRows().empty());
    EXPECT_EQ(view->getFilter().genres, juce::StringArray("polka"));
}

TEST_F(TrackLibraryQuery, GenreFilterListsItsTracks)
{
    auto view = makeComputerView(library->repository());
    view->setSort(TrackColumn::title, false);
    view->getFilter().genres.add("jazz");
    view->requery();
    EXPECT_EQ(view->getRows(), library->toolIds("SELECT track_id FROM tracks WHERE genre = 'jazz'" +
                                                toolOrderBy(TrackColumn::title, false)));
}

} // namespace
