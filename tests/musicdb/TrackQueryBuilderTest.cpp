/*
 * Checks the SELECT statements built for track lists by running them on a library of five tracks
 * and comparing the ids found, and in places by looking at the SQL text. A TrackQuery holds
 * search, sorting, grouping and mode and points to a TrackFilter with the criteria; the connected
 * disc ids come from a separate interface. Expectations use the numbers 1 to 5, which t() turns
 * into the ids the database gave out. Changing a library row can therefore alter the results of
 * many cases at once.
 */
#include "musicdb/query/FilterConditions.h"
#include "musicdb/query/TrackQueryBuilder.h"
#include "musicdb/records/TrackColumns.h"
#include "tests/musicdb/support/MusicDbFixture.h"

#include <algorithm>
#include <functional>

namespace
{
// The same interval length that GetDateFunc uses, so multiples of it mark the borders between date
// buckets.
constexpr juce::int64 bucket = 51000000;

// Gives the query builder a list of connected disc ids under the test's control instead of the
// machine's real volumes.
class FixedVolumes : public IConnectedDiscIds
{
public:
    juce::StringArray ids;
    juce::StringArray getConnectedDiscIds() const override { return ids; }
};

// Values are chosen around borders: added dates at the first and last millisecond of bucket 3 and
// just outside it, a tempo equal to a range's upper bound, and two spellings of the same key.
struct TrackSpec
{
    const char* title;
    const char* artist;
    const char* album;
    const char* genre;
    const char* label;
    const char* key;
    float bpm;
    int rating, bitRate, year;
    const char* format;
    const char* remixer;
    juce::int64 dateAdded;
    const char* discId;
    int flags;
};

// Five tracks that tell every criterion apart: t1 to t5 are ids[0] to ids[4].
const TrackSpec library[] = {
    {"The Zebra", "Alpha", "A1", "House", "L1", "a", 120.4f, 5, 320, 2001, "mp3", "R1", 3 * bucket, "vol1", 2},
    {"Apple", "Beta", "A2", "Techno", "L2", "Am", 128.7f, 4, 192, 2005, "flac", "", 4 * bucket - 1, "vol2", 8},
    {"100% Pure", "Guns 'n' Roses", "A1", "Trance", "", "X1", 140.0f, 3, 320, 2001, "mp3", "", 4 * bucket, "", 0},
    {"10 Years", "Alpha", "", "House", "", "Gm", 90.0f, 3, 128, 1999, "mp3", "", 3 * bucket - 1, "vol2", 0},
    {"...Baby", "Gamma", "", "", "", "", 100.0f, 3, 128, 1999, "mp3", "", 0, nullptr, 0},
};

class TrackQueryBuilderTest : public MusicDbFixture
{
protected:
    TrackQueryBuilderTest()
    {
        for (const auto& row : library)
        {
            auto track = makeTrack(row.title, row.artist);
            track.album = row.album;
            track.genre = row.genre;
            track.label = row.label;
            track.key = row.key;
            track.bpm = row.bpm;
            track.rating = row.rating;
            track.bit_rate = row.bitRate;
            track.year = row.year;
            track.format = row.format;
            track.remixer = row.remixer;
            track.date_added = row.dateAdded;
            track.discid = row.discId != nullptr ? row.discId : "";
            track.track_flags = row.flags;
            // Built from the title, so the location case can name "/m/The Zebra.mp3".
            track.location = juce::String("/m/") + row.title + ".mp3";
            ids.push_back(addTrack(track));
        }
        // A juce::String cannot stand for NULL, so the fifth track goes in with an empty disc id
        // and gets its NULL here. This is tied to the row's position, not to the nullptr in the
        // table.
        execute("UPDATE tracks SET discid = NULL WHERE track_id = " + juce::String(ids[4]) + ";");
    }

    // Turns track numbers counted from 1 into database ids, keeping the order given.
    std::vector<juce::int64> t(std::initializer_list<int> numbers) const
    {
        std::vector<juce::int64> result;
        for (int n : numbers)
            result.push_back(ids[static_cast<size_t>(n - 1)]);
        return result;
    }

    // Entries get positions 0, 1 and so on in the order given, which need not follow the track
    // ids.
    juce::int64 addMix(const juce::String& name, std::initializer_list<int> entries)
    {
        tl::MixMd mix;
        mix.name = name;
        const auto mixId = database->insertMix(mix);
        ScopedTransaction transaction(*database);
        int index = 0;
        for (int n : entries)
            database->insertMixTrack(transaction, mixId, ids[static_cast<size_t>(n - 1)], index++, 0);
        transaction.commit();
        return mixId;
    }

    std::vector<juce::int64> ids;
    FixedVolumes volumes;
};

// One row of the table test. setUp changes a fresh query and filter, so a case states only what
// differs from the defaults.
struct QueryCase
{
    const char* rule;
    std::function<void(TrackQuery&, TrackFilter&)> setUp;
    std::initializer_list<int> expected; // track numbers, in order when the query sorts
    const char* sqlPart;                 // text the statement must hold, or null
};
} // namespace

// Values within one criterion are joined by OR and different criteria by AND: genres House or
// Techno give tracks 1, 2 and 4, and artist Alpha then leaves 1 and 4. In descendingMask bit 0
// belongs to the first sort column and bit 1 to the second, so 2 sorts artists upward and titles
// downward.
TEST_F(TrackQueryBuilderTest, EveryCriterionSelectsTheExpectedTracks)
{
    // The date 3 * bucket + 5 widens to 153000000 through 203999999, which takes in tracks 1 and 2
    // but not 3 and 4, each one step outside. The tempo range up to 128.7 leaves out track 2,
    // which has exactly that tempo. A % in the search text is passed on and acts as a wildcard.
    // Overlong patterns must give an empty result, not an error.
    const QueryCase cases[] = {
        {"no criteria", [](auto&, auto&) {}, {1, 2, 3, 4, 5}, nullptr},
        {"genres OR-ed, AND artist",
         [](auto&, auto& f) { f.genres = {"House", "Techno"}; f.artists = {"Alpha"}; },
         {1, 4},
         "WHERE ( (tracks.genre = 'House')  OR  (tracks.genre = 'Techno') ) AND ( (tracks.artist = 'Alpha') )"},
        {"labels", [](auto&, auto& f) { f.labels = {"L1"}; }, {1}, nullptr},
        {"date bucket holds its whole interval", [](auto&, auto& f) { f.dates = {3 * bucket + 5}; }, {1, 2},
         " (tracks.date_added BETWEEN '153000000' AND '203999999') "},
        {"formats", [](auto&, auto& f) { f.formats = {"flac"}; }, {2}, nullptr},
        {"albums", [](auto&, auto& f) { f.albums = {"A1"}; }, {1, 3}, nullptr},
        {"lower-case key is minor", [](auto&, auto& f) { f.keys = {"a"}; }, {1, 2}, "GetKeyFunc(tracks.key)  = 'Am'"},
        {"unknown key compared as written", [](auto&, auto& f) { f.keys = {"X1"}; }, {3}, "= 'X1'"},
        {"remixers", [](auto&, auto& f) { f.remixers = {"R1"}; }, {1}, nullptr},
        {"ratings", [](auto&, auto& f) { f.ratings = {5, 4}; }, {1, 2}, "(tracks.rating = '5')"},
        {"bit rates", [](auto&, auto& f) { f.bitRates = {192}; }, {2}, nullptr},
        {"years", [](auto&, auto& f) { f.years = {2001}; }, {1, 3}, nullptr},
        {"tempo range excludes its upper bound",
         [](auto&, auto& f) { f.bpmRanges = {{120.0f, 128.7f, 0}, {90.0f, 100.0f, 0}}; },
         {1, 4},
         " ( tracks.bpm >= 120 AND tracks.bpm < 128.7)"},
        {"disc ids", [](auto&, auto& f) { f.discIds = {"vol2"}; }, {2, 4}, nullptr},
        {"location", [](auto&, auto& f) { f.location = "/m/The Zebra.mp3"; }, {1}, nullptr},
        {"required flags", [](auto&, auto& f) { f.requiredFlags = 8; }, {2}, " (track_flags & 8)"},
        {"excluded flags", [](auto&, auto& f) { f.excludedFlags = 2 | 8; }, {3, 4, 5}, " (NOT (track_flags & 10))"},
        {"search percent is a wildcard", [](auto& q, auto&) { q.searchText = "100%"; }, {3},
         " ( title  LIKE '%100%%' OR  artist LIKE '%100%%' OR  album  LIKE '%100%%' OR  genre  LIKE '%100%%' ) "},
        {"search apostrophe is doubled", [](auto& q, auto&) { q.searchText = "Guns 'n'"; }, {3}, "'%Guns ''n''%'"},
        {"search text beyond SQLite's pattern limit still answers",
         [](auto& q, auto&) { q.searchText = juce::String::repeatedString(juce::String::fromUTF8("\xc3\xa9"), 30000); },
         {}, nullptr},
        {"prefix beyond SQLite's pattern limit still answers",
         [](auto& q, auto&) { q.prefixColumn = TrackColumn::title; q.prefix = juce::String::repeatedString("1", 60000); },
         {}, nullptr},
        {"search and filter together", [](auto& q, auto& f) { q.searchText = "a"; f.genres = {"House"}; }, {1, 4},
         nullptr},
        {"title descending",
         [](auto& q, auto&) { q.sortColumns = {TrackColumn::title}; q.descendingMask = 1; },
         {3, 4, 1, 5, 2},
         "ORDER BY  PreCollateTitle(title) COLLATE icuCollationTable DESC;"},
        {"artist then title descending",
         [](auto& q, auto&) { q.sortColumns = {TrackColumn::artist, TrackColumn::title}; q.descendingMask = 2; },
         {4, 1, 2, 5, 3},
         nullptr},
        {"tempo rounded", [](auto& q, auto&) { q.sortColumns = {TrackColumn::bpm}; }, {4, 5, 1, 2, 3},
         "ROUND(bpm,0) COLLATE icuCollationTable ASC"},
        {"canonical key, then title",
         [](auto& q, auto&) { q.sortColumns = {TrackColumn::key, TrackColumn::title}; },
         {2, 1, 4, 3, 5},
         nullptr},
        {"plain column", [](auto& q, auto&) { q.sortColumns = {TrackColumn::year, TrackColumn::title}; },
         {5, 4, 1, 3, 2}, "year COLLATE icuCollationTable ASC"},
        {"availability, flags, then title",
         [](auto& q, auto&) { q.sortColumns = {TrackColumn::track_flags, TrackColumn::title}; },
         {4, 3, 2, 5, 1},
         "SELECT tracks.track_id ,(tracks.discid in ('vol1', 'it''s') or tracks.discid is NULL) pseudo FROM"},
    };
    // The apostrophe checks that disc ids are escaped in the availability test. Tracks 1 and 5
    // count as available, by "vol1" and by NULL, and sort after the others because the comparison
    // yields 1 for them.
    volumes.ids = {"vol1", "it's"};
    for (const auto& c : cases)
    {
        TrackQuery query;
        TrackFilter filter;
        c.setUp(query, filter);
        // The query keeps only a pointer, so the filter must live until the statement is built.
        query.filter = &filter;
        const juce::String sql = buildTrackQuery(query, volumes);
        auto found = queryIds(sql);
        std::vector<juce::int64> expected = t(c.expected);
        // Without ORDER BY the row order is up to SQLite, so both sides are sorted and only the
        // set of tracks is compared. With sort columns the order itself is under test.
        if (query.sortColumns.empty())
        {
            std::sort(found.begin(), found.end());
            std::sort(expected.begin(), expected.end());
        }
        EXPECT_EQ(found, expected) << c.rule << "\n" << sql;
        if (c.sqlPart != nullptr)
        {
            EXPECT_TRUE(sql.contains(c.sqlPart)) << c.rule << "\n" << sql;
        }
    }
}

TEST_F(TrackQueryBuilderTest, WithoutCriteriaTheStatementHasNoWhereClause)
{
    // No filter is attached at all, which must work like an empty one.
    EXPECT_EQ(buildTrackQuery(TrackQuery{}, volumes), "SELECT tracks.track_id FROM tracks ;");
}

TEST_F(TrackQueryBuilderTest, GroupingsGiveOneRowPerNonEmptyValue)
{
    // Each pair is a grouping kind and its number of rows. Kind 7 groups by canonical key: "a" and
    // "Am" fall together, so Am, Gm and X1 make three rows, and track 5 without a key adds none.
    const std::pair<int, size_t> groupings[] = {{1, 2}, {2, 3},  {3, 4}, {4, 2}, {5, 4},  {6, 2},
                                                {7, 3}, {8, 1}, {9, 3}, {10, 3}, {11, 3}, {12, 2}};
    for (const auto& [kind, rows] : groupings)
    {
        TrackQuery query;
        query.groupBy = kind;
        const juce::String sql = buildTrackQuery(query, volumes);
        EXPECT_EQ(queryIds(sql).size(), rows) << sql;
    }
    EXPECT_EQ(groupingText(7), "GetKeyFunc(key) HAVING GetKeyFunc(key) != \"\"");
}

TEST_F(TrackQueryBuilderTest, MixModeOrdersByMixNameThenEntryOrder)
{
    // The mix that sorts last by name is created first and also listed first in the filter, so
    // neither ids nor filter order can produce the expected result.
    const auto mixB = addMix("B mix", {3, 1});
    const auto mixA = addMix("A mix", {2, 4});
    TrackFilter filter;
    filter.mixIds = {mixB, mixA};
    TrackQuery query;
    query.filter = &filter;
    query.mixMode = true;
    EXPECT_EQ(queryIds(buildTrackQuery(query, volumes)), t({2, 4, 3, 1}));

    // With mix mode off the mixes only limit the choice. The filter is changed through the object
    // the query already points to: the mixes hold tracks 1 to 4, and House leaves 1 and 4.
    query.mixMode = false;
    filter.genres = {"House"};
    auto found = queryIds(buildTrackQuery(query, volumes));
    std::sort(found.begin(), found.end());
    EXPECT_EQ(found, t({1, 4}));
}

// casetracks has no position column, so the order of insertion counts: track 5 goes in before
// track 1 and must come out first.
TEST_F(TrackQueryBuilderTest, CaseModeOrdersByCaseNameThenRowOrder)
{
    tl::CaseMd crate;
    crate.name = "Crate";
    const auto caseId = database->insertCase(crate);
    for (int n : {5, 1})
        execute("INSERT INTO casetracks VALUES (" + juce::String(caseId) + ", " + juce::String(ids[size_t(n - 1)]) + ");");
    TrackFilter filter;
    filter.caseIds = {caseId};
    TrackQuery query;
    query.filter = &filter;
    query.caseMode = true;
    EXPECT_EQ(queryIds(buildTrackQuery(query, volumes)), t({5, 1}));
}

// The same filter is turned into conditions on containers: a mix or case qualifies when one of its
// tracks matches.
TEST_F(TrackQueryBuilderTest, MixAndCaseFamiliesSelectContainersHoldingAMatchingTrack)
{
    const auto mixB = addMix("B mix", {3, 1});
    addMix("A mix", {2, 4});
    TrackFilter filter;
    // Track 3 is the only Trance track and no track has "Drum", so one matching value out of
    // several must be enough.
    filter.genres = {"Trance", "Drum"};
    filter.requiredFlags = 0;
    ConditionList mixConditions;
    addFilterConditions(mixConditions, filter, ConditionFamily::mixes);
    // The condition text is appended after AND, so it has to stand as a complete condition. Only
    // the B mix holds track 3.
    EXPECT_EQ(queryIds("SELECT mix_id FROM mixes WHERE mix_id >= 0 AND " + mixConditions.getText() + ";"),
              std::vector<juce::int64>{mixB});

    tl::CaseMd crate;
    const auto caseId = database->insertCase(crate);
    execute("INSERT INTO casetracks VALUES (" + juce::String(caseId) + ", " + juce::String(ids[2]) + ");");
    // A separate list is needed because conditions add up, and those for mixes do not fit the
    // cases table.
    ConditionList caseConditions;
    addFilterConditions(caseConditions, filter, ConditionFamily::cases);
    EXPECT_EQ(queryIds("SELECT case_id FROM cases WHERE case_id >= 0 AND " + caseConditions.getText() + ";"),
              std::vector<juce::int64>{caseId});
}

// Pins the exact text, blanks included. A known key is written in canonical form, bb as Bbm, while
// an unknown one is kept as given with its apostrophe doubled. Dates widen to their bucket, from 3
// * 51000000 to 4 * 51000000 - 1, and a whole tempo is written without decimals.
TEST(ConditionItems, TextsAreTheFileFormatsOwn)
{
    EXPECT_EQ(equalsItem("tracks", "genre", "Rock 'n' Roll"), " (tracks.genre = 'Rock ''n'' Roll') ");
    EXPECT_EQ(keyItem("tracks", "key", "bb"), " ( GetKeyFunc(tracks.key)  = 'Bbm') ");
    EXPECT_EQ(keyItem("tracks", "key", "x'"), " ( GetKeyFunc(tracks.key)  = 'x''') ");
    EXPECT_EQ(dateItem("tracks", "date_added", 3 * bucket + 5), " (tracks.date_added BETWEEN '153000000' AND '203999999') ");
    EXPECT_EQ(tempoItem("tracks", 120.5f, 130.0f), " ( tracks.bpm >= 120.5 AND tracks.bpm < 130)");
}
