/*
 * Exports device libraries into the player's three files and checks them through a separate
 * reader, so that a mistake in the exporter isn't repeated by the check. Tests fill the library
 * with addTracks, export it and examine the JSON from readLibrary. There a track's texts stand by
 * kind: genre 0, artist 1, album 2, title 3, location 4. Further tests make the export fail
 * halfway through a throwing probe and look at what remains in the folder. The last two call the
 * text conversion and the format lookup directly, without a device.
 */
#include "exchange/mep7000/TextAtoms.h"
#include "exchange/mep7000/TrackList.h"
#include "tests/exchange/mep7000/Mep7000Fixture.h"

#include <algorithm>
#include <map>

namespace
{
// Twelve device tracks: every playable format, a FLAC track and one without extension (both left
// out), texts beyond ASCII, an album numbered 2, 0, 1, artists "The Band", "Band" and "the Band".
const std::vector<Mep7000Fixture::Track> twelveTracks{
    {"/vrdb_tracks/a/two.mp3", "Two", "The Band", "Album X", "Rock", 2, 120.7f, 1000},
    {"/vrdb_tracks/a/zero.m4a", "Zero", "The Band", "Album X", "Pop", 0, 99.2f, 2000},
    {"/vrdb_tracks/a/one.wav", "One", "The Band", "Album X", "Rock", 1, 0.0f, 3000},
    {"/vrdb_tracks/b/x.aiff", "", "the Band", "Other", "Jazz", 65537, 87.9f, 4000},
    {"/vrdb_tracks/c/lossless.flac", "Lossless", "Band", "Third", "Jazz", 0, 0.0f, 5000},
    {"/vrdb_tracks/c/noextension", "Bare", "Band", "Third", "Jazz", 0, 0.0f, 6000},
    {"/vrdb_tracks/c/e.AIF", "Éclair", "Band", "Third", "Jazz", 3, 140.0f, 7000},
    {"/vrdb_tracks/d/ca.mp3", "Ça va", "Zoë", "Été", "Chanson", 1, 100.0f, 8000},
    {"/vrdb_tracks/e/s.mp3", "さくら", "歌手", "アルバム", "J-Pop", 1, 100.0f, 9000},
    {"/vrdb_tracks/e/t.mp3", "東京", "歌手", "アルバム", "J-Pop", 2, 100.0f, 10000},
    {"/vrdb_tracks/c/t10.Mp3", "track 10", "Band", "Third", "Jazz", 1, 100.0f, 11000},
    {"/vrdb_tracks/f/t9.wav", "track 9", "Numbers", "Fourth", "Rock", 1, 100.0f, 12000},
};

class Mep7000LibraryFiles : public Mep7000Fixture
{
protected:
    // The default locale equals that of readLibrary. A test that passes another one here must pass
    // it there too, or the reader compares against a different sort order.
    void exportLibrary(const juce::String& locale = "en_US") { mep7000::exportDeviceLibrary(library, root, locale); }

    // The list of a browse index by its position in the index's "pdbi".
    static juce::var listOf(const juce::var& found, int category, int position)
    {
        // In categories 0 to 2 position 0 holds all tracks in order and later positions hold
        // groups, each step splitting them more finely; category 3 has position 0 alone.
        return found["browse"][category]["lists"][position];
    }

    // The member titles of every group of a group list, in list order.
    static std::vector<juce::String> groupTitles(const juce::var& found, const juce::var& list)
    {
        std::vector<juce::String> groups;
        for (const auto& members : *list["members"].getArray())
            groups.push_back(titlesOf(found, members));
        return groups;
    }

    // Finds the source row by title, which works because the titles in twelveTracks all differ,
    // the empty one included. The track must come from that table, since the search result is
    // dereferenced without a test for "not found".
    static const Track& sourceOf(const juce::var& track)
    {
        const auto title = track["texts"][3]["text"].toString().toStdString();
        return *std::find_if(twelveTracks.begin(), twelveTracks.end(), [&](const Track& t) { return t.title == title; });
    }
};

TEST_F(Mep7000LibraryFiles, TwelveTracksGiveTheFieldsSizesAndTextsOfTheTables)
{
    addTracks(twelveTracks);
    exportLibrary();
    const auto found = readLibrary();

    EXPECT_EQ(listText(found["pddb"]), "[2, 0, 1, 0, 3, 0]");
    const auto trackList = libraryFile("PDTL.DB"), browseLists = libraryFile("PDBL.DB");
    // The total covers all three files: the 32 bytes of PDDB.DB itself plus the sizes of the other
    // two.
    EXPECT_EQ(static_cast<juce::int64>(found["pddb_total"]), 32 + trackList.getSize() + browseLists.getSize());
    EXPECT_EQ(libraryFile("PDDB.DB").getSize(), 32);

    const auto* tracks = found["tracks"].getArray();
    ASSERT_EQ(tracks->size(), 10) << "the FLAC track and the one without extension are left out";
    // Keys keep the spelling of the table's paths, hence both "mp3" and "Mp3". The FLAC and
    // extensionless tracks have no key, so at() throws if either one is exported.
    const std::map<juce::String, int> formats{{"mp3", 1}, {"m4a", 4}, {"wav", 12}, {"aiff", 13}, {"AIF", 13}, {"Mp3", 1}};
    std::map<juce::String, int> distinct[3];
    for (int i = 0; i < 10; ++i)
    {
        const auto& track = (*tracks)[i];
        const Track& source = sourceOf(track);
        EXPECT_EQ(static_cast<int>(track["index"]), i);
        const juce::String location(source.location);
        EXPECT_EQ(static_cast<int>(track["format"]), formats.at(location.fromLastOccurrenceOf(".", false, false)));
        EXPECT_EQ(static_cast<int>(track["file_size"]), source.fileSize);
        // The field keeps the low 16 bits: 65537 becomes 1.
        EXPECT_EQ(static_cast<int>(track["track_number"]), source.trackNumber & 0xffff);
        // The fraction is dropped, not rounded: 120.7 gives 120 and 87.9 gives 87.
        EXPECT_EQ(static_cast<int>(track["bpm"]), static_cast<int>(source.bpm)) << "truncated";
        EXPECT_EQ(track["texts"][4]["text"].toString(), location.replace("/vrdb_tracks/", "/.Vantrelle/Music/"));
        const juce::String texts[3]{juce::String::fromUTF8(source.genre.c_str()), juce::String::fromUTF8(source.artist.c_str()),
                                    juce::String::fromUTF8(source.album.c_str())};
        // The map's size before the insertion is the candidate index, so the first text gets 0 and
        // the next new one 1. try_emplace leaves an existing entry alone, so a repeated text keeps
        // its first index.
        for (int kind = 0; kind < 3; ++kind)
        {
            // Each distinct text (exactly so) gets the next index at its first appearance.
            const int expected = distinct[kind].try_emplace(texts[kind], int(distinct[kind].size())).first->second;
            EXPECT_EQ(static_cast<int>(track["texts"][kind]["index"]), expected) << i << " " << kind;
            EXPECT_EQ(track["texts"][kind]["text"].toString(), texts[kind]);
        }
    }
    EXPECT_EQ(distinct[0].size(), 5u) << "Rock, Pop, Jazz, Chanson, J-Pop";
    EXPECT_EQ(distinct[1].size(), 6u) << "\"The Band\" and \"the Band\" are two texts";

    const auto lengthOfTitle = [&](const char* title) {
        for (const auto& track : *tracks)
            if (track["texts"][3]["text"].toString() == title)
                return static_cast<int>(track["texts"][3]["length"]);
        // No length is negative, so a title that is missing from the export fails the comparison.
        return -1;
    };
    EXPECT_EQ(lengthOfTitle("One"), 8) << "3 units and the terminator";
    // Lengths are bytes, rounded up to a multiple of 4: five 16-bit units make 10, padded to 12.
    // The empty title has just its 2-byte terminator, padded to 4.
    EXPECT_EQ(lengthOfTitle("Zero"), 12) << "4 units, terminator and padding";
    EXPECT_EQ(lengthOfTitle(""), 4);

    for (int category = 0; category < 4; ++category)
    {
        EXPECT_EQ(static_cast<int>(found["browse"][category]["category"]), category);
        // Category 0 has four lists, category 3 one.
        EXPECT_EQ(static_cast<int>(found["browse"][category]["count"]), 4 - category);
    }
}

TEST_F(Mep7000LibraryFiles, BrowseOrdersAndGroupsFollowTheCollator)
{
    addTracks(twelveTracks);
    exportLibrary();
    const auto found = readLibrary();

    // Album "Album X" numbered 2, 0, 1: number 1, number 2, then the unnumbered one.
    EXPECT_EQ(titlesOf(found, listOf(found, 2, 0)["entries"]),
              juce::String::fromUTF8("One|Two|Zero|Ça va|track 9||track 10|Éclair|さくら|東京"));
    EXPECT_EQ(groupTitles(found, listOf(found, 2, 1)).front(), "One|Two|Zero");

    // Artists: "The Band" groups with "Band"; "the Band" keeps its article and sorts under "t".
    EXPECT_EQ(groupTitles(found, listOf(found, 1, 1)),
              (std::vector<juce::String>{juce::String::fromUTF8("One|Two|Zero|track 10|Éclair"), "track 9", "",
                                         juce::String::fromUTF8("Ça va"), juce::String::fromUTF8("さくら|東京")}));

    // Genres, then artists, then albums inside each genre.
    EXPECT_EQ(groupTitles(found, listOf(found, 0, 1)),
              (std::vector<juce::String>{juce::String::fromUTF8("Ça va"), juce::String::fromUTF8("さくら|東京"),
                                         juce::String::fromUTF8("track 10|Éclair|"), "Zero", "One|Two|track 9"}));
    // One level finer than the list above, a group is now one artist within one genre. Jazz splits
    // into "Band" and "the Band", and Rock into "The Band" and "Numbers".
    EXPECT_EQ(groupTitles(found, listOf(found, 0, 2)),
              (std::vector<juce::String>{juce::String::fromUTF8("Ça va"), juce::String::fromUTF8("さくら|東京"),
                                         juce::String::fromUTF8("track 10|Éclair"), "", "Zero", "One|Two",
                                         "track 9"}));

    // The leading "|" comes from the empty title, which sorts first. Digits compare as numbers, so
    // "track 9" precedes "track 10", and the lower-case t still falls between "One" and "Two".
    EXPECT_EQ(titlesOf(found, listOf(found, 3, 0)["entries"]),
              juce::String::fromUTF8("|Ça va|Éclair|One|track 9|track 10|Two|Zero|さくら|東京"));
    // The same order again, this time as worked out by the reader with its own collator.
    EXPECT_EQ(listText(listOf(found, 3, 0)["entries"]), listText(found["icu_title_order"]));
}

TEST_F(Mep7000LibraryFiles, TheJapaneseTitleIndexFollowsTheJapaneseCollator)
{
    addTracks(twelveTracks);
    // Pairs that differ just in script or width: one word in katakana and hiragana, and "Apple"
    // beside a full-width spelling. Their order depends on the collation rules, so the reader's
    // order serves as the expectation.
    addTracks({{"/vrdb_tracks/j/k.mp3", "カタカナ", "", "", "", 0, 0, 1},
               {"/vrdb_tracks/j/h.mp3", "かたかな", "", "", "", 0, 0, 1},
               {"/vrdb_tracks/j/a.mp3", "Apple", "", "", "", 0, 0, 1},
               {"/vrdb_tracks/j/b.mp3", "ａｐｐｌｅ", "", "", "", 0, 0, 1}});
    exportLibrary("ja_JP");
    const auto found = readLibrary("ja_JP");
    EXPECT_EQ(listText(listOf(found, 3, 0)["entries"]), listText(found["icu_title_order"]));
}

TEST_F(Mep7000LibraryFiles, FilesLargerThanTheWriteBufferKeepEverySizeRight)
{
    std::vector<Track> tracks;
    // The remainders give groups of uneven size that cut across each other, and every fifth track
    // has number 0, which means unnumbered.
    for (int i = 0; i < 300; ++i)
        tracks.push_back({"/vrdb_tracks/many/" + std::to_string(i) + ".mp3", "Title " + std::to_string(i),
                          "Artist " + std::to_string(i % 7), "Album " + std::to_string(i % 13), "Genre " + std::to_string(i % 3),
                          i % 5, 100.0f, i});
    addTracks(tracks);
    exportLibrary();
    // Guards the test's purpose: below 49152 bytes the file might not fill the buffer often enough
    // to show a wrong size.
    ASSERT_GT(libraryFile("PDTL.DB").getSize(), 3 * 16384);
    const auto found = readLibrary(); // every atom's sizes, checked by the reader
    EXPECT_EQ(found["tracks"].size(), 300);
    EXPECT_EQ(listText(listOf(found, 3, 0)["entries"]), listText(found["icu_title_order"]));
}

TEST_F(Mep7000LibraryFiles, AnEmptyLibraryGivesEmptyListsInEveryIndex)
{
    exportLibrary();
    const auto found = readLibrary();
    EXPECT_EQ(found["tracks"].size(), 0);
    EXPECT_EQ(libraryFile("PDTL.DB").getSize(), 16) << "the count 0 and the header only";
    for (int category = 0; category < 4; ++category)
        for (const auto& list : *found["browse"][category]["lists"].getArray())
            EXPECT_EQ(list["entries"].size(), 0) << category;
}

TEST_F(Mep7000LibraryFiles, AFailureWhileWritingTheBrowseListsPutsThePreviousFilesBack)
{
    addTracks(twelveTracks);
    // The copies lie outside the library folder, where the export does not touch them.
    const auto saved = root.getChildFile("saved");
    saved.createDirectory();
    exportLibrary();
    for (const auto* name : mep7000::libraryFileNames)
        ASSERT_TRUE(libraryFile(name).copyFileTo(saved.getChildFile(name)));

    // The extra track makes the second export differ from the first; otherwise files left over
    // from the failed run could pass for the restored ones.
    addTracks({{"/vrdb_tracks/g/new.mp3", "New", "", "", "", 0, 0, 1}});
    // The probe stays installed until the fixture's destructor clears it, so a failed expectation
    // can't carry it into the next test.
    mep7000::setBrowseListsProbe([] { throw std::runtime_error("disk full"); });
    EXPECT_THROW(exportLibrary(), std::runtime_error);

    for (const auto* name : mep7000::libraryFileNames)
    {
        EXPECT_TRUE(runToolQuietly("cmp", {libraryFile(name).getFullPathName().toStdString(),
                                           saved.getChildFile(name).getFullPathName().toStdString()}))
            << name;
        // The dotted backups must be gone as well, moved back to their plain names.
        EXPECT_FALSE(libraryFolder().getChildFile(juce::String(".") + name).exists()) << name;
    }
}

TEST_F(Mep7000LibraryFiles, AFailedFirstExportLeavesNoLibraryFile)
{
    addTracks(twelveTracks);
    mep7000::setBrowseListsProbe([] { throw std::runtime_error("disk full"); });
    EXPECT_THROW(exportLibrary(), std::runtime_error);
    EXPECT_TRUE(libraryFolder().isDirectory());
    // This search includes hidden files, so a leftover dotted backup would be counted too.
    EXPECT_EQ(libraryFolder().getNumberOfChildFiles(juce::File::findFilesAndDirectories, "*"), 0);
}

TEST(Mep7000Texts, Utf8BecomesZeroTerminatedUtf16InEitherByteOrder)
{
    const std::string text = "a\xc3\xa9\xe6\x9d\xb1\xf0\x9f\x8e\xb5"; // a, é, 東, a note beyond 16 bits
    // The note is U+1F3B5 and needs a surrogate pair: less 0x10000 it is 0xf3b5, whose upper ten
    // bits give 0xd83c and lower ten 0xdfb5.
    EXPECT_EQ(mep7000::utf8ToUtf16(text.data(), text.size(), true),
              (std::vector<std::uint16_t>{0x61, 0xe9, 0x6771, 0xd83c, 0xdfb5, 0}));
    // Three bytes cover a and é. With false the two bytes of each unit are swapped, so 0x61
    // becomes 0x6100.
    EXPECT_EQ(mep7000::utf8ToUtf16(text.data(), 3, false), (std::vector<std::uint16_t>{0x6100, 0xe900, 0}));
    // The fourth byte is just the first of three for 東; it is dropped, and the terminator still
    // follows.
    EXPECT_EQ(mep7000::utf8ToUtf16(text.data(), 4, true), (std::vector<std::uint16_t>{0x61, 0xe9, 0}))
        << "a sequence cut short ends the text";
}

TEST(Mep7000Texts, FormatCodesComeFromTheUpperCaseExtension)
{
    // Code 0 stands for a format the export leaves out, as with the FLAC track above. In the last
    // row the dot belongs to a folder, so the file counts as having no extension.
    const std::vector<std::pair<const char*, int>> cases{
        {"/a/b.mp3", 1}, {"/a/b.AAC", 2}, {"/a/b.mp4", 3}, {"/a/b.m4a", 4},  {"/a/b.Wav", 12},
        {"/a/b.aif", 13}, {"/a/b.aiff", 13}, {"/a/b.flac", 0}, {"/a/b", 0}, {"/a.mp3/b", 0}};
    for (const auto& [location, code] : cases)
        EXPECT_EQ(mep7000::formatCodeOf(location), code) << location;
}
} // namespace
