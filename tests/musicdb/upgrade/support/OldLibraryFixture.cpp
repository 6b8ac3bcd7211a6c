/*
 * Builds a music database of an older version in a folder of the running test's own and runs the
 * upgrade on it. The constructor only clears the folder and sets the paths. makeLibrary then
 * creates the old schema, gathers the inserts in one list and runs them together, and upgrade
 * works on the same database file. The link rows name tracks, mixes and cases by number, so they
 * depend on the order in which those rows are inserted.
 */
#include "tests/musicdb/upgrade/support/OldLibraryFixture.h"

#include "musicdb/database/SqlText.h"
#include "musicdb/repository/MusicRepository.h"
#include "tests/musicdb/upgrade/support/OldLibraryBuilder.h"

namespace
{
// Rows made for 668 and earlier carry the mix date as text; from 669 on the column takes an
// integer and gets 0.
constexpr int firstIntegerDateVersion = 669;

struct OldMix
{
    const char* name;
    const char* date;
    int timesPlayed;
    double seconds;
};

// The apostrophe in the second name would end an SQL text early if the name were not quoted.
const OldMix oldMixes[] = {{"Mix One", "12 Mar 2008 14.30", 3, 200.0}, {"Mix 'Two'", "Spring 2008", 0, 95.5}};

juce::String sqlNumber(double value)
{
    return juce::String(value, 1);
}

juce::String hexBlob(const juce::String& text)
{
    // A group size of 0 leaves no spaces between the bytes, which a blob literal would not accept:
    // "AB" becomes X'4142'. The length counts bytes, not characters, and leaves out the
    // terminator.
    return "X'" + juce::String::toHexString(text.toRawUTF8(), int(text.getNumBytesAsUTF8()), 0) + "'";
}
} // namespace

OldLibraryFixture::OldLibraryFixture()
{
    const auto* test = testing::UnitTest::GetInstance()->current_test_info();
    folder = juce::File::getSpecialLocation(juce::File::userHomeDirectory)
                 .getChildFile(juce::String(test->test_suite_name()) + "-" + test->name());
    // Clearing happens before the test and not after it, so the files of the last run stay for
    // inspection.
    folder.deleteRecursively();
    databaseFile = folder.getChildFile("library/music.db");
    audioFolder = folder.getChildFile("music");
    deviceFolder = folder.getChildFile("device");
}

const std::vector<OldTrack>& OldLibraryFixture::tracks()
{
    static const std::vector<OldTrack> list{
        {"wall.mp3", "The Wall", "The Beatles", "Theory", "Rock", 127.9, 3, 44100, 200,
         "<TrackAnalysedData bpm=\"127.9\">Grüße</TrackAnalysedData>", 1000},
        {"theatre.mp3", "Theatre", "Artist", "The Album", "the house", 95.0, 18, 48000, 100, "second content", 2000},
        {"plain.mp3", "Plain", "Artist", "Album", "Pop", 140.0, 0, 44100, 0, "", 0},
    };
    return list;
}

juce::String OldLibraryFixture::locationOf(const OldTrack& track, bool isDevice) const
{
    return isDevice ? juce::String("/vrdb_tracks/") + track.fileName
                    : audioFolder.getChildFile(track.fileName).getFullPathName();
}

void OldLibraryFixture::makeLibrary(int version, bool isDevice, const juce::StringArray& furtherStatements)
{
    makeOldSchema(databaseFile, version);
    juce::StringArray rows;
    for (const auto& track : tracks())
    {
        // The content goes through fromUTF8 because it holds non-ASCII letters, which the plain
        // juce::String constructor does not take.
        rows.add("INSERT INTO tracks (title, artist, album, genre, location, sample_rate, play_time_secs, bpm, "
                 "track_flags, structured_ct) VALUES ("
                 + quoteSql(track.title) + ", " + quoteSql(track.artist) + ", " + quoteSql(track.album) + ", "
                 + quoteSql(track.genre) + ", " + quoteSql(locationOf(track, isDevice)) + ", "
                 + juce::String(track.sampleRate) + ", " + juce::String(track.playTime) + ", " + sqlNumber(track.bpm)
                 + ", " + juce::String(track.flags) + ", " + quoteSql(juce::String::fromUTF8(track.content)) + ");");
        // Device locations start with "/vrdb_tracks/" and name no file under audioFolder, so
        // device libraries get no audio.
        if (track.fileSize > 0 && !isDevice)
        {
            audioFolder.createDirectory();
            juce::MemoryBlock audio(size_t(track.fileSize), true);
            audioFolder.getChildFile(track.fileName).replaceWithData(audio.getData(), audio.getSize());
        }
    }
    for (const auto& mix : oldMixes)
        rows.add("INSERT INTO mixes (name, date_created, times_played, structured_ct) VALUES (" + quoteSql(mix.name)
                 + ", " + (version < firstIntegerDateVersion ? quoteSql(mix.date) : juce::String("0")) + ", "
                 + juce::String(mix.timesPlayed) + ", " + hexBlob(oldMixDocument(mix.name, mix.seconds))
                 + ");");
    // Mix 1 holds tracks 1 and 2. Mix 2 holds track -7, which no row has, so its title, artist,
    // album and length stand in the dup_ columns instead.
    rows.addArray({"INSERT INTO mixtracks (mix_id, track_id) VALUES (1, 1);",
                   "INSERT INTO mixtracks (mix_id, track_id) VALUES (1, 2);",
                   "INSERT INTO mixtracks (mix_id, track_id, dup_title, dup_artist, dup_album, dup_play_time_secs) "
                   "VALUES (2, -7, 'Gone', 'Someone', 'Away', 180);",
                   "INSERT INTO cases (name) VALUES ('Case One');", "INSERT INTO cases (name) VALUES ('Case Two');",
                   "INSERT INTO casetracks VALUES (1, 1);", "INSERT INTO casetracks VALUES (1, 2);",
                   "INSERT INTO casetracks VALUES (2, 3);"});
    // These come last so that they can change or refer to the rows above, within the same
    // transaction.
    rows.addArray(furtherStatements);
    executeOnFile(databaseFile, rows);
}

MusicRepository::UpgradeResult OldLibraryFixture::upgrade(bool isDevice)
{
    return MusicRepository::upgrade(sink, databaseFile.getFullPathName(), deviceFolder.getFullPathName() + "/", isDevice);
}
