// The iTunes library reader against files written by python3's plistlib and judged by a separate
// python3 reader of the same file.
#include "exchange/itunes/Crc32.h"
#include "exchange/itunes/ITunesLibraryReader.h"
#include "musicdb/database/DbExceptions.h"
#include "musicdb/import/IImport.h"
#include "musicdb/records/TrackColumns.h"
#include "tests/exchange/itunes/ITunesLibraryFiles.h"
#include "tests/support/ToolRunner.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

namespace
{
// A u8 literal consists of char8_t, while JUCE's UTF-8 pointer takes char, hence the cast; the
// bytes stay the same.
juce::String utf8(const char8_t* text)
{
    return juce::String(juce::CharPointer_UTF8(reinterpret_cast<const char*>(text)));
}

juce::File readerTestFolder()
{
    return juce::File::getSpecialLocation(juce::File::userHomeDirectory).getChildFile("reader");
}

// Four tracks: non-ASCII padded names, "Track Number" with capital initials, hexadecimal and octal
// integers, a date; the last two differ only in their comments; one has no persistent id.
juce::var readerLibrary()
{
    // The blanks around the name and the artist are there to be trimmed by the reader.
    auto first = iTunesTrack(1, "00000000000000A1", utf8(u8"  Caf\u00e9 \u03a9mega  "), "file://localhost/music/a.mp3");
    auto* fields = first.getDynamicObject();
    fields->setProperty("Artist", utf8(u8" Bj\u00f6rk "));
    fields->setProperty("Track Number", 3);
    // Milliseconds in the library, whole seconds in the record: 245000 becomes 245. The rating of
    // 60 becomes 3.
    fields->setProperty("Total Time", 245000);
    fields->setProperty("Rating", 60);
    fields->setProperty("Date Added", "2008-03-12T14:30:00Z");
    // 31 and 15 only hold the place for the replacements below, so no other integer in this
    // library may have these values.
    fields->setProperty("Year", 31);
    fields->setProperty("Disc Number", 15);
    // The twins share name and location, so a difference in their tag checksums can come only from
    // the comments.
    auto second = iTunesTrack(2, "00000000000000A2", "Twin", "file://localhost/music/twin.mp3");
    second.getDynamicObject()->setProperty("Comments", "first take");
    auto third = iTunesTrack(3, "00000000000000A3", "Twin", "file://localhost/music/twin.mp3");
    third.getDynamicObject()->setProperty("Comments", "second take");
    auto orphan = iTunesTrack(4, {}, "No persistent id", "file://localhost/music/orphan.mp3");
    auto library = iTunesLibrary({first, second, third, orphan},
                                 {iTunesPlaylist("Library", {1, 2, 3, 4}, true), iTunesPlaylist("Mix", {4, 1}),
                                  iTunesPlaylist("Twins", {2, 3})});
    // plistlib writes integers in decimal, so the other notations are put into the finished text.
    // 0x1F is 16 + 15 = 31 and octal 017 is 8 + 7 = 15, so the reader must arrive at the original
    // values.
    library.getDynamicObject()->setProperty(
        "replace", juce::Array<juce::var>{juce::Array<juce::var>{"<integer>31</integer>", "<integer>0x1F</integer>"},
                                          juce::Array<juce::var>{"<integer>15</integer>", "<integer>017</integer>"}});
    return library;
}

// Changes the time zone of the whole process for the length of a scope. The end sets UTC and not
// the previous zone, so scopes of this kind cannot be nested.
class ScopedTimeZone
{
public:
    explicit ScopedTimeZone(const char* zone)
    {
        setenv("TZ", zone, 1);
        // Makes the C library take up the changed variable.
        tzset();
    }
    ~ScopedTimeZone()
    {
        setenv("TZ", "UTC", 1);
        tzset();
    }
};

RecordingImportCallback readLibrary(const juce::File& file)
{
    RecordingImportCallback recorded;
    importITunesLibrary(file, recorded);
    return recorded;
}
} // namespace

TEST(ITunesLibraryReaderTest, TracksAndPlaylistsMatchWhatPythonReads)
{
    const juce::File file = writeITunesLibrary(readerLibrary(), readerTestFolder().getChildFile("library.xml"));
    const RecordingImportCallback recorded = readLibrary(file);

    const auto expected = pythonReadTracks(file);
    // Python reports the track without a persistent id as well, hence four here against three from
    // the reader.
    ASSERT_EQ(expected.size(), 4u);
    ASSERT_EQ(recorded.tracks.size(), 3u) << "the track without a persistent id is dropped";
    for (const juce::var& python : expected)
    {
        if (!python.hasProperty("persistent id"))
            continue;
        // Python's keys are in lower case. The id is hexadecimal text, so "00000000000000A1" is
        // looked up as 0xA1.
        const auto* track = recorded.find(python["persistent id"].toString().getHexValue64());
        ASSERT_NE(track, nullptr) << python["persistent id"].toString();
        EXPECT_EQ(track->track.title, python["name"].toString());
        EXPECT_EQ(track->track.artist, python.getProperty("artist", "").toString());
        EXPECT_EQ(track->track.play_time_secs, int(python.getProperty("total time", 0)));
        EXPECT_EQ(track->track.rating, int(python["rating"]));
        EXPECT_EQ(track->track.track_number, int(python.getProperty("track number", 0)));
        EXPECT_EQ(track->track.year, int(python.getProperty("year", 0)));
        EXPECT_EQ(track->track.disc_number, int(python.getProperty("disc number", 0)));
        EXPECT_EQ(track->track.date_added, juce::int64(python.getProperty("date added", 0)));
        // Holds for the twins too, which have no rating entry: the rating column counts as
        // delivered with the value 0.
        EXPECT_NE(track->mask & trackColumnBit(TrackColumn::rating), 0u) << "bit 15 is always set";
    }

    // Fixed values in addition to the comparison, so that an error shared by both readers would
    // still show. The date is 13950 days and 14.5 hours after the start of 1970, 1205332200
    // seconds, stored in milliseconds.
    const auto* first = recorded.find(0xA1);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->track.title, utf8(u8"Caf\u00e9 \u03a9mega"));
    EXPECT_EQ(first->track.play_time_secs, 245);
    EXPECT_EQ(first->track.rating, 3);
    EXPECT_EQ(first->track.date_added, 1205332200000);
    EXPECT_EQ(first->track.year, 31);
    EXPECT_EQ(first->track.disc_number, 15);
    EXPECT_EQ(first->track.track_number, 3);
    EXPECT_EQ(recorded.find(0xA2)->track.rating, 0);

    // Tags and location have separate checksums, which lets the import tell a retagged track from
    // a moved one.
    const auto* second = recorded.find(0xA2);
    const auto* third = recorded.find(0xA3);
    EXPECT_NE(second->tagChecksum, third->tagChecksum);
    EXPECT_EQ(second->locationChecksum, third->locationChecksum);
    EXPECT_NE(second->locationChecksum, first->locationChecksum);

    ASSERT_EQ(recorded.playlists.size(), 3u);
    EXPECT_TRUE(recorded.playlists[0].master);
    EXPECT_EQ(recorded.playlists[1].name, "Mix");
    // Mix lists 4 and 1. Track 4 has no persistent id and stands as 0, so the place in the list is
    // kept instead of the item being dropped.
    EXPECT_EQ(recorded.playlists[1].items, (std::vector<juce::int64>{0, 0xA1}));
    EXPECT_EQ(recorded.playlists[2].items, (std::vector<juce::int64>{0xA2, 0xA3}));
    EXPECT_EQ(recorded.tracksDoneCalls, 1);
    EXPECT_EQ(recorded.playlistsDoneCalls, 1);
    for (const auto& source : recorded.sources)
        EXPECT_EQ(source, "iTunes");
}

// Reads one file under two time zones. Tokyo is nine hours ahead, so a date taken as local time
// would come out 32400000 ms too early.
TEST(ITunesLibraryReaderTest, DatesAreReadAsUtcWhateverTheTimeZone)
{
    const juce::File file = writeITunesLibrary(readerLibrary(), readerTestFolder().getChildFile("zone.xml"));
    // The recorder is a temporary that lives to the end of the statement, so the date is copied
    // out here and no pointer from find is kept.
    const juce::int64 inUtc = readLibrary(file).find(0xA1)->track.date_added;
    ScopedTimeZone tokyo("Asia/Tokyo");
    EXPECT_EQ(readLibrary(file).find(0xA1)->track.date_added, inUtc);
    EXPECT_EQ(inUtc, 1205332200000);
}

// The register is left without the final inversion of the usual CRC-32, so it equals zlib's result
// with its bits flipped. Without that step a checksum can be continued over several pieces, as "a"
// followed by "bc" shows.
TEST(ITunesLibraryReaderTest, ChecksumRegisterIsTheComplementOfTheCommonCrc)
{
    const std::string python = runTool("python3", {"-c", "import zlib; print(zlib.crc32(b'abc') ^ 0xFFFFFFFF)"});
    EXPECT_EQ(crc32Update(crc32Initial, "abc", 3), 0xCADBBE3Du);
    EXPECT_EQ(crc32Update(crc32Initial, "abc", 3), std::stoul(python));
    EXPECT_EQ(crc32Update(crc32Update(crc32Initial, "a", 1), "bc", 2), 0xCADBBE3Du) << "the register runs on";
    EXPECT_EQ(crc32Table()[1], 0x77073096u);
}

// Runs damaged or excessive input through the reader. Structural errors must arrive as exceptions,
// while text that cannot be parsed just ends the reading; in both cases no track may be reported.
TEST(ITunesLibraryReaderTest, BrokenAndHostileFilesFailWithAnErrorOrStopQuietly)
{
    const juce::File folder = readerTestFolder().getChildFile("broken");
    folder.createDirectory();
    const juce::String header = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">";
    // The elements are left open; the nesting has to be refused with an exception before recursion
    // could use up the stack.
    std::string deep;
    for (int level = 0; level < 100000; ++level)
        deep += "<dict><key>k</key>";
    // Entity a has 10 characters and each later one is ten times the one before, so h stands for
    // 100 million and the name, with ten of them, for a thousand million. The reading must stop
    // before that text is built.
    const juce::String laughs = "<?xml version=\"1.0\"?><!DOCTYPE plist [<!ENTITY a \"aaaaaaaaaa\">"
                                "<!ENTITY b \"&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;\"><!ENTITY c \"&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;\">"
                                "<!ENTITY d \"&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;\"><!ENTITY e \"&d;&d;&d;&d;&d;&d;&d;&d;&d;&d;\">"
                                "<!ENTITY f \"&e;&e;&e;&e;&e;&e;&e;&e;&e;&e;\"><!ENTITY g \"&f;&f;&f;&f;&f;&f;&f;&f;&f;&f;\">"
                                "<!ENTITY h \"&g;&g;&g;&g;&g;&g;&g;&g;&g;&g;\">]><plist><dict><key>Tracks</key><dict>"
                                "<key>1</key><dict><key>Name</key><string>&h;&h;&h;&h;&h;&h;&h;&h;&h;&h;</string>"
                                "<key>Persistent ID</key><string>1</string></dict></dict></dict></plist>";
    struct Case
    {
        const char* name;
        juce::String text;
        // Tells whether the reader has to throw for this text or return normally.
        bool throws;
    };
    const Case cases[] = {
        {"an array directly inside plist", header + "<array><dict/></array></plist>", true},
        {"elements nested a hundred thousand deep", header + juce::String(deep), true},
        {"entities that expand without end", laughs, false},
        {"binary noise", juce::String::repeatedString("\x01\x02<<&&", 2000), false},
        {"an empty file", {}, false},
    };
    for (const Case& c : cases)
    {
        // One file name serves for the whole list; its text is replaced on each round, and a fresh
        // recorder keeps the cases apart.
        const juce::File file = folder.getChildFile("case.xml");
        file.replaceWithText(c.text);
        RecordingImportCallback recorded;
        if (c.throws)
            EXPECT_THROW(importITunesLibrary(file, recorded), std::exception) << c.name;
        else
            EXPECT_NO_THROW(importITunesLibrary(file, recorded)) << c.name;
        EXPECT_TRUE(recorded.tracks.empty()) << c.name;
    }

    // For a missing file not even tracksDone is called, so it differs from a library that was read
    // and holds no tracks.
    RecordingImportCallback missing;
    EXPECT_NO_THROW(importITunesLibrary(folder.getChildFile("missing.xml"), missing));
    EXPECT_TRUE(missing.tracks.empty() && missing.playlists.empty() && missing.tracksDoneCalls == 0);
}

// A track is handed over as soon as its dictionary is complete, so the three before the break have
// already reached the callback.
TEST(ITunesLibraryReaderTest, MalformedTextEndsTheReadingWithEarlierTracksStanding)
{
    juce::Array<juce::var> tracks;
    for (int id = 1; id <= 6; ++id)
        tracks.add(iTunesTrack(id, juce::String::toHexString(id), "Track " + juce::String(id), "file://localhost/t.mp3"));
    const juce::File file = writeITunesLibrary(iTunesLibrary(tracks, {}), readerTestFolder().getChildFile("cut.xml"));
    // The fourth track's name is left open: the document breaks there.
    file.replaceWithText(file.loadFileAsString().replace("<string>Track 4</string>", "<string>Track 4</strin>"));
    const RecordingImportCallback recorded = readLibrary(file);
    ASSERT_EQ(recorded.tracks.size(), 3u);
    EXPECT_EQ(recorded.tracks.back().track.title, "Track 3");
    // tracksDone stands for a completely read track list, and a broken document does not get that
    // far.
    EXPECT_EQ(recorded.tracksDoneCalls, 0);
}

// Exceptions thrown inside the callback must pass through the reader unchanged, both for a cancel
// and for a database error.
TEST(ITunesLibraryReaderTest, ACallbackExceptionReachesTheCallerAndNothingRunsAfterIt)
{
    juce::Array<juce::var> tracks;
    for (int id = 1; id <= 200; ++id)
        tracks.add(iTunesTrack(id, juce::String::toHexString(id), "T" + juce::String(id), "file://localhost/t.mp3"));
    const juce::File file = writeITunesLibrary(iTunesLibrary(tracks, {iTunesPlaylist("All", {1, 2})}),
                                               readerTestFolder().getChildFile("stop.xml"));
    RecordingImportCallback cancelled;
    // The recorder stores the track before it calls onTrack, so the 57th is included in the count
    // although its call throws.
    cancelled.onTrack = [](int count) {
        if (count == 57)
            throw tl::ImportCancelException();
    };
    EXPECT_THROW(importITunesLibrary(file, cancelled), tl::ImportCancelException);
    EXPECT_EQ(cancelled.tracks.size(), 57u);
    EXPECT_TRUE(cancelled.playlists.empty());
    // A cancelled reading must not report its end, or the callback would go on to finish work on
    // an incomplete list.
    EXPECT_EQ(cancelled.tracksDoneCalls, 0);

    RecordingImportCallback failing;
    failing.onTrack = [](int count) {
        if (count == 120)
            throw tl::DbErrorException(19);
    };
    // Written as try and catch because the result code inside the exception is checked too;
    // returning normally is recorded as a failure.
    try
    {
        importITunesLibrary(file, failing);
        ADD_FAILURE() << "the database error did not reach the caller";
    }
    catch (const tl::DbErrorException& error)
    {
        EXPECT_EQ(error.getResultCode(), 19);
    }
    EXPECT_EQ(failing.tracks.size(), 120u);
}
