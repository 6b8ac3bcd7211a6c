// The iTunes import on a real library: the first import, the runs after it and the user's answers.
#include "exchange/itunes/ITunesLibraryReader.h"
#include "tests/exchange/itunes/ITunesImportFixture.h"
#include "tests/support/CapturingLogger.h"

#include <gtest/gtest.h>

namespace
{
// Tests here write a library file, run the import on the calling thread and compare the outcome
// through SQL. The helpers address a track by its number in the library file and reach its row
// through trackmap, so no test depends on the track_id the database gave out.
class ITunesImportTest : public ITunesImportFixture
{
protected:
    // 50 tracks, the first three with metadata of their own, plus one on the web and one whose file
    // is missing; the master playlist and three others, and one whose tracks all fail.
    void writeFiftyTrackLibrary(const std::function<void(juce::Array<juce::var>&)>& edit = {})
    {
        juce::Array<juce::var> tracks;
        // The file names hold a blank, so their locations carry "%20" and the import has to turn
        // that back into a plain path.
        for (int id = 1; id <= 50; ++id)
            tracks.add(track(id, "Song " + juce::String(id), audioFile("song " + juce::String(id) + ".wav")));
        // The var in the array shares its DynamicObject, so setting properties through the pointer
        // changes the array's entry. Index 0 is track ID 1.
        auto* alpha = tracks.getReference(0).getDynamicObject();
        alpha->setProperty("Name", "Alpha");
        alpha->setProperty("Artist", "Ann");
        alpha->setProperty("Rating", 80);
        alpha->setProperty("Year", 1999);
        tracks.getReference(1).getDynamicObject()->setProperty("Name", "Beta");
        tracks.getReference(2).getDynamicObject()->setProperty("Name", "Gamma");
        // The empty file only fills the parameter; the next line replaces the location with a web
        // address. Index 50 is track ID 51.
        tracks.add(track(51, "Web", juce::File()));
        tracks.getReference(50).getDynamicObject()->setProperty("Location", "http://localhost/stream.mp3");
        tracks.add(track(52, "Lost", music.getChildFile("files/lost.wav")));
        // The edit runs after the fixed names are set, so it can override them. A track added here
        // belongs to no playlist, because the lists below cover only IDs 1 to 52.
        if (edit)
            edit(tracks);
        std::vector<int> all, morning;
        for (int id = 1; id <= 52; ++id)
            all.push_back(id);
        for (int id = 10; id <= 20; ++id)
            morning.push_back(id);
        // Evening lists 3 before 1 so that playlist order can be told from ID order. "All day"
        // stops after the first 50 IDs, just those that can be imported, while "Gone" holds only
        // the two that cannot.
        writeLibrary(tracks, {iTunesPlaylist("Library", all, true), iTunesPlaylist("Evening", {3, 1}),
                              iTunesPlaylist("Morning", morning), iTunesPlaylist("All day", std::vector<int>(all.begin(), all.begin() + 50)),
                              iTunesPlaylist("Gone", {51, 52})});
    }

    // Leaves one entry in boxes.shown, so later expectations in a test count from 1. Tests that
    // change something between two runs start from this state.
    void firstImport()
    {
        writeFiftyTrackLibrary();
        boxes.answers = {DialogScript().press(1)};
        runImport();
    }

    std::string titleOf(int id) const
    {
        return tool("SELECT t.title FROM tracks t JOIN trackmap m ON m.int_id = t.track_id WHERE m.ext_id = " +
                    std::to_string(persistentId(id)) + ";");
    }
    // The column name is pasted into the statement as it stands, so it has to be a plain column of
    // tracks.
    std::string columnOf(int id, const std::string& column) const
    {
        return tool("SELECT t." + column + " FROM tracks t JOIN trackmap m ON m.int_id = t.track_id WHERE m.ext_id = " +
                    std::to_string(persistentId(id)) + ";");
    }
    // Goes from the case by name over casetracks to the titles now stored, so a retagged track
    // shows its new title here. The name is put between single quotes and must not contain one.
    std::string caseTitles(const std::string& name) const
    {
        return tool("SELECT group_concat(t.title, ',') FROM casetracks ct JOIN cases c ON c.case_id = ct.case_id "
                    "JOIN tracks t ON t.track_id = ct.track_id WHERE c.name = '" + name + "' ORDER BY ct.oid;");
    }
};
} // namespace

TEST_F(ITunesImportTest, FirstImportBringsTracksMappingsAndCases)
{
    firstImport();

    // An assertion, since the next lines read element 0.
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].message, "IDD_ITUNES_IMPORT_DIALOG");
    EXPECT_EQ(boxes.shown[0].title, "itunes_import");
    // The fixture removed the stored iTunesImport value, so these ticks come up without any
    // earlier choice of the user.
    EXPECT_TRUE(boxes.lastDialogControls[100].checked);
    EXPECT_TRUE(boxes.lastDialogControls[101].checked);

    // The file lists 52 tracks; 51 and 52 drop out.
    EXPECT_EQ(tool("SELECT COUNT(*) FROM tracks;"), "50") << "the web address and the missing file are left out";
    EXPECT_EQ(tool("SELECT COUNT(*) FROM trackmap WHERE ext_db = 'iTunes';"), "50");
    // The library's rating of 80 arrives as 4, that is 20 points to a star.
    EXPECT_EQ(tool("SELECT title || '|' || artist || '|' || rating || '|' || year FROM tracks WHERE title = 'Alpha';"),
              "Alpha|Ann|4|1999");
    EXPECT_EQ(titleOf(2), "Beta");
    EXPECT_EQ(columnOf(1, "location"), music.getChildFile("files/song 1.wav").getFullPathName().toStdString());

    // Reads the same file once more into a recorder, which yields the checksums without going
    // through the database. The mapping has to hold just these, as a later run compares against
    // them to notice changes.
    RecordingImportCallback checksums;
    importITunesLibrary(libraryFile, checksums);
    const auto* alpha = checksums.find(persistentId(1));
    EXPECT_EQ(tool("SELECT tag_hash || ',' || location_hash FROM trackmap WHERE ext_id = " + std::to_string(persistentId(1)) + ";"),
              std::to_string(alpha->tagChecksum) + "," + std::to_string(alpha->locationChecksum));

    // The inner select sorts by case_id, so the joined text also shows that cases are created in
    // the order of the playlists in the file.
    EXPECT_EQ(tool("SELECT group_concat(name || '|' || creator_id, ';') FROM (SELECT * FROM cases ORDER BY case_id);"),
              "Evening|Vantrelle Editor;Morning|Vantrelle Editor;All day|Vantrelle Editor")
        << "no case for the master playlist nor for one whose tracks all failed";
    EXPECT_EQ(caseTitles("Evening"), "Gamma,Alpha");
    EXPECT_EQ(tool("SELECT COUNT(*) FROM casetracks ct JOIN cases c ON c.case_id = ct.case_id WHERE c.name = 'All day';"), "50");
}

// No answer is scripted for the second run. A dialog would raise the count to 2, and any written
// row would show in the dump.
TEST_F(ITunesImportTest, ASecondRunWithoutChangesAsksNothingAndWritesNothing)
{
    firstImport();
    const std::string before = dump();
    runImport();
    EXPECT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(dump(), before);
}

// Three tracks take three paths: 1 is retagged in the library, 2 is moved, and 3 is changed both
// here and in the library. Only the last one keeps its stored title.
TEST_F(ITunesImportTest, RetaggedAndMovedTracksAreTakenOverUnlessEditedHere)
{
    firstImport();
    {
        // The block limits the write lock to this one edit, so it is released before the flush and
        // before the import works on the repository.
        MusicRepository::WriteLock lock(*repository);
        tl::TrackMd edited;
        // Only track_flags is named in the column mask, so the empty remaining fields of edited do
        // not overwrite the row; track 3 is still called Gamma at the end.
        edited.track_flags = 16;
        repository->updateTrack(lock, std::stoll(columnOf(3, "track_id")), edited, trackColumnBit(TrackColumn::track_flags), true);
    }
    repository->flush();
    // Kept for comparison: a moved track must stay the same row with the same discid, and a
    // retagged one must keep its location.
    const std::string betaDiscId = columnOf(2, "discid");
    const std::string alphaLocation = columnOf(1, "location");
    const juce::File moved = music.getChildFile("moved/beta.wav");
    moved.getParentDirectory().createDirectory();
    ASSERT_TRUE(music.getChildFile("files/song 2.wav").moveFileTo(moved));
    // Writing the library again also recreates "files/song 2.wav" through audioFile. The old path
    // therefore exists during the run, and the changed Location entry is what tells of the move.
    writeFiftyTrackLibrary([&](juce::Array<juce::var>& tracks) {
        tracks.getReference(0).getDynamicObject()->setProperty("Name", "Alpha Remastered");
        tracks.getReference(1).getDynamicObject()->setProperty("Location", iTunesLocation(moved));
        tracks.getReference(2).getDynamicObject()->setProperty("Name", "Gamma Edit");
    });

    boxes.answers = {DialogScript().press(1)};
    runImport();

    ASSERT_EQ(boxes.shown.size(), 2u);
    EXPECT_EQ(boxes.shown[1].title, "itunes_reimport");
    EXPECT_EQ(titleOf(1), "Alpha Remastered");
    EXPECT_EQ(columnOf(1, "location"), alphaLocation);
    EXPECT_EQ(columnOf(2, "location"), moved.getFullPathName().toStdString());
    EXPECT_EQ(columnOf(2, "discid"), betaDiscId);
    EXPECT_EQ(titleOf(2), "Beta");
    EXPECT_EQ(titleOf(3), "Gamma") << "the user's own edit wins";
    EXPECT_EQ(tool("SELECT COUNT(*) FROM tracks;"), "50");
    EXPECT_EQ(tool("SELECT COUNT(*) FROM cases;"), "3") << "playlists named like a case are not imported again";
    // The case was not imported again; it shows the new title because it refers to the track by
    // its id.
    EXPECT_EQ(caseTitles("Evening"), "Gamma,Alpha Remastered");

    // Track 3 still differs from the library by its title, yet this must not count as news on the
    // following run.
    const std::string settled = dump();
    runImport();
    EXPECT_EQ(boxes.shown.size(), 2u) << "the changes were taken in: nothing new";
    EXPECT_EQ(dump(), settled);
}

// The choices are set on the second run's manager before it decides. No answer is scripted, and
// the count of dialogs staying at 1 shows that the import went ahead unasked.
TEST_F(ITunesImportTest, WithoutAskingNewsAreImportedWithTheStoredChoices)
{
    firstImport();
    const juce::File extra = audioFile("extra.wav");
    writeFiftyTrackLibrary([&](juce::Array<juce::var>& tracks) { tracks.add(track(60, "Extra", extra)); });
    runImport([](iTunesImportManager& manager) {
        manager.getSettings().askForReimport = false;
        manager.getSettings().importPlaylists = false;
    });
    EXPECT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(titleOf(60), "Extra");
    EXPECT_EQ(tool("SELECT COUNT(*) FROM tracks;"), "51");
}

TEST_F(ITunesImportTest, CancelWithRememberStopsLookingAndTheSettingsSayIt)
{
    writeFiftyTrackLibrary();
    // Ticking 103 disables button 1, so pressing it has no effect and the script goes on to button
    // 2, which ends the dialog. The empty tracks table confirms that the first press started
    // nothing.
    boxes.answers = {DialogScript().check(103, true).press(1).press(2)};
    runImport();
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_FALSE(boxes.lastDialogControls[1].enabled) << "remembering a first import is only possible with No";
    EXPECT_EQ(tool("SELECT COUNT(*) FROM tracks;"), "0");

    const std::string file = settings::userSettingsFile().getFullPathName().toStdString();
    const auto attribute = [&](const std::string& name) {
        // Reads the settings file from disk with a separate tool, past the program's own settings
        // code. For an absent attribute string() yields empty text, which fails the comparison
        // instead of passing unnoticed.
        return juce::String(runTool("xmllint", {"--xpath", "string(//VALUE[@name='iTunesImport']/iTunes/@" + name + ")", file}))
            .trim()
            .toStdString();
    };
    EXPECT_EQ(attribute("lookForiTunes"), "false");
    for (const char* name : {"importTracks", "importPlaylists", "askForImport", "askForReimport"})
        EXPECT_EQ(attribute(name), "true") << name;

    // A manager made afterwards takes up the stored choice, so it outlasts the manager that asked.
    iTunesImportManager again;
    EXPECT_FALSE(again.getSettings().lookForITunes.load());
}

TEST_F(ITunesImportTest, TheLibraryFileIsFoundInAnyLetterCaseAndItsAbsenceOrALoopDoesNothing)
{
    // The link lies inside the music folder and points back to it, so a search that follows links
    // without a check would go round for ever.
    ASSERT_TRUE(music.createSymbolicLink(music.getChildFile("files/back up"), true));
    iTunesImportManager manager;
    EXPECT_EQ(manager.findLibraryFile(), juce::File()) << "a link round to the music folder ends";
    manager.decideAndImport();
    EXPECT_TRUE(boxes.shown.empty());
    // The same manager is asked again, so the earlier empty result must not be remembered. The
    // file holds only an empty plist, since just its name counts for the search.
    const juce::File odd = music.getChildFile("deep/er/ITUNES music LIBRARY.XML");
    odd.getParentDirectory().createDirectory();
    odd.replaceWithText("<plist/>");
    EXPECT_EQ(manager.findLibraryFile(), odd);
}

// A statement the database refuses (here a trigger on the cases table) ends the run with the log line
// that names SQLite's result code; what was written before it stays.
TEST_F(ITunesImportTest, ARefusedStatementEndsTheRunWithTheDbErrorLine)
{
    // RAISE(ABORT) undoes only the refused INSERT and reports an error; the trigger leaves the
    // tracks table alone.
    tool("CREATE TRIGGER refuse_cases BEFORE INSERT ON cases BEGIN SELECT RAISE(ABORT, 'refused'); END;");
    CapturingLogger capture;
    juce::Logger::setCurrentLogger(&capture);
    firstImport();
    // The logger is held as a plain pointer, so it is taken out before capture goes out of scope.
    juce::Logger::setCurrentLogger(nullptr);

    EXPECT_TRUE(capture.lines.joinIntoString("\n").contains("ERR ** ")) << capture.lines.joinIntoString("\n");
    // 1811 is the extended code: the basic constraint code 19 plus 7 times 256.
    EXPECT_TRUE(capture.lines.joinIntoString("\n").contains(" ** iTunesImport: DB error 1811"))
        << "SQLITE_CONSTRAINT_TRIGGER; lines: " << capture.lines.joinIntoString("\n");
    // Tracks are written ahead of the cases, so the 50 rows were in place when the first case was
    // refused.
    EXPECT_EQ(tool("SELECT COUNT(*) FROM tracks;"), "50");
    EXPECT_EQ(tool("SELECT COUNT(*) FROM cases;"), "0");
}
