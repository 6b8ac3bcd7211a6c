// Importing files that the real tools made and tagged: the columns sqlite3 reads back follow the
// containers' reporting rules and the inserter's rules, not what the tools wrote. ID3v2 comment and
// popularity frames are not reported; an ID3v1 tag gives a genre only with a track number.
#include "tests/musicdb/import/TestImporter.h"
#include "tests/musicdb/support/RepositoryFixture.h"
#include "tests/support/MpegFixture.h"
#include "tests/support/OggFixture.h"
#include "tests/support/ToolRunner.h"

#include <filesystem>

namespace
{
// Takes the path, the ID3v2 minor version, the text encoding (0 Latin-1, 1 UTF-16, 3 UTF-8) and
// then FRAME=text arguments, split at the first equals sign. Each file also gets a comment and a
// popularity frame, so an empty comments column proves something. v1=0 keeps an ID3v1 tag out of
// the file, so the columns can come only from the ID3v2 tag.
const char* id3v2Script = R"(
import sys
from mutagen.id3 import ID3, TIT2, TPE1, TPE2, TALB, TDRC, TRCK, TCON, TBPM, COMM, POPM
path, version, enc = sys.argv[1], int(sys.argv[2]), int(sys.argv[3])
frames = dict(arg.split('=', 1) for arg in sys.argv[4:])
kinds = dict(TIT2=TIT2, TPE1=TPE1, TPE2=TPE2, TALB=TALB, TDRC=TDRC, TRCK=TRCK, TCON=TCON, TBPM=TBPM)
tag = ID3()
for name, text in frames.items():
    tag.add(kinds[name](encoding=enc, text=text))
tag.add(COMM(encoding=enc, lang='eng', desc='', text='comment frames are not reported'))
tag.add(POPM(email='a@b', rating=200))
tag.save(path, v2_version=version, v1=0)
)";

// Takes the path and then key=value items. Keys may contain spaces, as in "Album Artist".
const char* apeScript = R"(
import sys
from mutagen.apev2 import APEv2
tag = APEv2()
for arg in sys.argv[2:]:
    key, value = arg.split('=', 1)
    tag[key] = value
tag.save(sys.argv[1])
)";

void runPython(const char* script, std::vector<std::string> arguments)
{
    // With -c, Python puts the arguments after the script into sys.argv from index 1 on, which is
    // where both scripts expect the path.
    arguments.insert(arguments.begin(), {"/usr/bin/python3", "-c", script});
    runTool("env", arguments);
}

// Pairs a file in the test folder with the row that its import must give, in the column order of
// columnsOf().
struct Fixture
{
    const char* name;
    std::string expected; // title|artist|album_artist|album|year|track|tracks|genre|bpm|comments|format
};

// Each helper makes one tagged file in the folder with outside tools and removes what it leaves
// behind, because the test imports the whole folder and counts its rows. The helpers return void
// since ASSERT_TRUE needs that.
class TrackImportFixturesTest : public RepositoryFixture
{
protected:
    TrackImportFixturesTest()
        : folder(juce::File::getSpecialLocation(juce::File::userHomeDirectory).getNonexistentChildFile("tagged", ""))
    {
        folder.createDirectory();
    }

    std::string path(const char* name) const { return folder.getChildFile(name).getFullPathName().toStdString(); }

    void mp3(const char* name)
    {
        // Encodes elsewhere and moves the result in under the wanted name; the tagging helpers
        // then change that file in place.
        const juce::File encoded = encodeWithLame({"-b", "128"}, 0.3);
        ASSERT_TRUE(encoded.moveFileTo(folder.getChildFile(name))) << name;
    }
    void id3v2(const char* name, int version, int encoding, std::vector<std::string> frames)
    {
        mp3(name);
        // Must match the order in which the script reads its arguments: path, version, encoding,
        // then the frames.
        frames.insert(frames.begin(), {path(name), std::to_string(version), std::to_string(encoding)});
        runPython(id3v2Script, frames);
    }
    void id3v1(const char* name, std::vector<std::string> options)
    {
        mp3(name);
        // Limits the id3v2 tool to writing an ID3v1 tag, so the import cannot take its values from
        // an ID3v2 one. The file name must follow the options.
        options.insert(options.begin(), "-1");
        options.push_back(path(name));
        ASSERT_TRUE(runToolQuietly("id3v2", options)) << name;
    }
    void ape(const char* name, std::vector<std::string> items)
    {
        mp3(name);
        items.insert(items.begin(), path(name));
        runPython(apeScript, items);
    }
    void flac(const char* name, const std::vector<std::string>& tags)
    {
        const std::string wave = path("flac-source.wav");
        // sox makes the sound itself: -n stands for no input file, and synth fills the output with
        // noise.
        ASSERT_TRUE(runToolQuietly("sox", {"-n", "-r", "44100", "-c", "2", "-b", "16", wave, "synth", "0.3", "pinknoise"}));
        ASSERT_TRUE(runToolQuietly("flac", {"--silent", "-f", "-o", path(name), wave}));
        // A leftover WAV would be imported as one more track and upset the row counts at the end
        // of the test.
        std::filesystem::remove(wave);
        std::vector<std::string> arguments;
        for (const std::string& tag : tags)
            arguments.push_back("--set-tag=" + tag);
        arguments.push_back(path(name));
        ASSERT_TRUE(runToolQuietly("metaflac", arguments));
    }
    void ogg(const char* name, const juce::StringArray& comments)
    {
        const juce::File made = makeOggVorbisFile(folder, 0.3, comments);
        // Clears away the raw noise file in the folder, so that only the Ogg file stays.
        folder.getChildFile("noise.raw").deleteFile();
        ASSERT_TRUE(made.moveFileTo(folder.getChildFile(name)));
    }
    void wav(const char* name, const std::vector<std::string>& metadata)
    {
        // ffmpeg cannot write over the file it is reading, so the untagged source has its own name
        // and is removed afterwards.
        const std::string wave = path("wav-source.wav");
        ASSERT_TRUE(runToolQuietly("sox", {"-n", "-r", "44100", "-c", "2", "-b", "16", wave, "synth", "0.3", "pinknoise"}));
        std::vector<std::string> arguments{"-loglevel", "error", "-y", "-i", wave};
        for (const std::string& item : metadata)
            arguments.insert(arguments.end(), {"-metadata", item});
        // Copies the audio without encoding it again; only the metadata differs from the source.
        arguments.insert(arguments.end(), {"-c", "copy", path(name)});
        ASSERT_TRUE(runToolQuietly("ffmpeg", arguments));
        std::filesystem::remove(wave);
    }

    std::string columnsOf(const char* name) const
    {
        // Gives one line with the columns split by bars. printf fixes the tempo at one decimal, so
        // 128 reads "128.0". The path goes into the SQL unescaped, so a fixture name must not
        // contain an apostrophe.
        return tool("SELECT title, artist, album_artist, album, year, track_number, number_of_tracks, genre, "
                    "printf('%.1f', bpm), comments, format FROM tracks WHERE location = '" + path(name) + "';");
    }

    juce::File folder;
    TestImporter importer;
};
} // namespace

TEST_F(TrackImportFixturesTest, ToolTaggedFilesImportWithTheColumnsTheirReportedTagsGive)
{
    id3v2("id3v23-latin1.mp3", 3, 0,
          {"TIT2=Café Latin", "TPE1=Artïst", "TPE2=Album Ärtist", "TALB=Albüm", "TDRC=2008", "TRCK=3/12", "TCON=(17)",
           "TBPM=1280"});
    id3v2("id3v24-utf8.mp3", 4, 3, {"TIT2=Ütf-8 Title", "TPE1=Artist 8", "TDRC=2008-05-12", "TRCK=7", "TCON=Trance",
                                    "TBPM=12800"});
    id3v2("id3v24-utf16.mp3", 4, 1, {"TIT2=東京 Nights — Ünïcode", "TPE1=Ärtist 16", "TALB=Album 16", "TCON=31"});
    id3v1("id3v11.mp3", {"-t", "Title1", "-a", "Artist1", "-A", "Album1", "-y", "1999", "-c", "Note", "-T", "3", "-g", "17"});
    id3v1("id3v1-no-track.mp3", {"-t", "NoTrack", "-g", "17"});
    ape("ape.mp3", {"Title=Ape Title", "Artist=Ape Artist", "Album Artist=Ape AA", "Album=Ape Album", "Year=2011",
                    "Track=4/9", "Genre=House", "BPM=124", "Comment=ape comment"});
    flac("tagged.flac", {"TITLE=Flac Title", "ARTIST=Flac Artist", "ALBUMARTIST=Flac AA", "ALBUM=Flac Album",
                         "DATE=2010", "TRACKNUMBER=3/12", "GENRE=Techno", "BPM=126", "DESCRIPTION=flac comment"});
    ogg("tagged.ogg", {"TITLE=Ogg Title", "ARTIST=Ogg Artist", "ALBUM ARTIST=Ogg AA", "ALBUM=Ogg Album", "DATE=2009",
                       "TRACKNUMBER=5", "GENRE=Jungle", "BPM=1300"});
    wav("info.wav", {"title=Wav Title", "artist=Wäv Artist", "album=Wav Album", "genre=Ska", "date=2005"});

    // The values show the rules at work. The genre numbers (17) and 31 become Rock and Trance,
    // 3/12 splits into track and total, and 2008-05-12 keeps only its year. Tempos of 1280, 12800
    // and 1300 come back as a hundredth (12.8, 128.0, 13.0), while 124 and 126 stay as they are.
    // Missing text is empty and a missing number is 0.
    const Fixture fixtures[] = {
        {"id3v23-latin1.mp3", "Café Latin|Artïst|Album Ärtist|Albüm|2008|3|12|Rock|12.8||MP3"},
        {"id3v24-utf8.mp3", "Ütf-8 Title|Artist 8|||2008|7|0|Trance|128.0||MP3"},
        {"id3v24-utf16.mp3", "東京 Nights — Ünïcode|Ärtist 16||Album 16|0|0|0|Trance|0.0||MP3"},
        {"id3v11.mp3", "Title1|Artist1||Album1|1999|3|0|Rock|0.0|Note|MP3"},
        {"id3v1-no-track.mp3", "NoTrack||||0|0|0||0.0||MP3"},
        {"ape.mp3", "Ape Title|Ape Artist|Ape AA|Ape Album|2011|4|9|House|124.0|ape comment|MP3"},
        {"tagged.flac", "Flac Title|Flac Artist|Flac AA|Flac Album|2010|3|12|Techno|126.0|flac comment|FLAC"},
        {"tagged.ogg", "Ogg Title|Ogg Artist|Ogg AA|Ogg Album|2009|5|0|Jungle|13.0||OGG"},
        {"info.wav", "Wav Title|Wäv Artist||Wav Album|2005|0|0|Ska|0.0||WAV"},
    };

    // One import takes in all the files, so the rows are looked up by location and their order
    // does not matter.
    importer.import(*repository, {folder.getFullPathName()});

    for (const Fixture& fixture : fixtures)
    {
        EXPECT_EQ(columnsOf(fixture.name), fixture.expected) << fixture.name;
        // Compares with the size on disk after tagging, so the stored size must include the tags.
        EXPECT_EQ(tool("SELECT file_size FROM tracks WHERE location = '" + path(fixture.name) + "';"),
                  std::to_string(std::filesystem::file_size(path(fixture.name))))
            << fixture.name;
    }
    // Taken from the table, so a new fixture needs only its file and its row here. A stray
    // importable file in the folder would make the total differ.
    const std::string count = std::to_string(std::size(fixtures));
    EXPECT_EQ(tool("SELECT COUNT(*), COUNT(DISTINCT global_id) FROM tracks;"), count + "|" + count);
    // NOT GLOB rejects an id with any character outside 0-9 and a-f, but an empty id would pass
    // it, hence the length check as well. Cue and loop points must be -1, since 0 would be a real
    // position.
    EXPECT_EQ(tool("SELECT COUNT(*) FROM tracks WHERE length(global_id) = 32 AND global_id NOT GLOB '*[^0-9a-f]*' "
                   "AND track_flags = 0 AND cue_point = -1 AND loop_in = -1 AND loop_out = -1;"),
              count);
}
