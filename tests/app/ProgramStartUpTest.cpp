// The program's start-up under the test's virtual display: the computer library opens behind the
// upgrade dialogs before the main window, and an iTunes library in the music folder is offered and
// imported once the program runs.
#include "foundation/files/DataFolders.h"
#include "musicdb/repository/MusicRepository.h"
#include "tests/app/ProgramRuns.h"
#include "tests/exchange/itunes/ITunesLibraryFiles.h"
#include "tests/musicdb/support/SqliteTool.h"
#include "tests/musicdb/upgrade/support/OldLibraryBuilder.h"
#include "tests/support/FakeWebBrowser.h"
#include "tests/support/ToolRunner.h"
#include "webservice/startup/VantStartUpData.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace programstartup
{
juce::File computerLibrary()
{
    return juce::File(getDataFolderFile("music.db"));
}

std::string query(const std::string& sql)
{
    return sqliteToolQuery(computerLibrary().getFullPathName().toStdString(), sql);
}

// The update page of the start-up data that the program reads from its resources.
juce::String updateSoftwarePage()
{
    const auto file = programruns::program.parent_path().parent_path() / "Resources" / "vantStartupData.xml";
    return VantStartUpData(juce::File(file.string()), true).getUpdateSoftwarePageUrl();
}

// A click on the iTunes import question's "Yes" (Return would toggle the focused box). Its controls
// measure 326 x 231 pixels, at the bottom of the window inside a one-pixel frame; "Yes" is centred
// at (195, 208) of them.
void clickYesOfITunesQuestion(const std::string& window)
{
    const auto geometry = xtools::windowGeometry(window);
    const int frame = (geometry.width - 326) / 2;
    xtools::click(window, frame + 195, geometry.height - frame - 231 + 208);
}

// The answer to a query once the program has written it (polled: the program writes meanwhile, and a
// locked file makes the tool fail), or the last answer after 30 s.
std::string queryOnceItReads(const std::string& sql, const std::string& expected)
{
    std::string answer;
    for (int attempt = 0; attempt < 300 && answer != expected; ++attempt)
    {
        try
        {
            answer = query(sql);
        }
        catch (const std::runtime_error&)
        {
        }
        if (answer != expected)
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return answer;
}
} // namespace programstartup

class ProgramStartUpGui : public testing::Test
{
protected:
    ProgramStartUpGui() { library.getParentDirectory().createDirectory(); }

    juce::File library = programstartup::computerLibrary();
};

// The ballast makes the upgrade's integrity check and compaction take long enough for the dialog to
// be seen.
TEST_F(ProgramStartUpGui, AnOlderLibraryIsUpgradedUnderItsDialogBeforeTheMainWindowOpens)
{
    makeOldSchema(library, 676);
    executeOnFile(library, {"CREATE TABLE ballast (data BLOB);",
                            "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 400) "
                            "INSERT INTO ballast SELECT zeroblob(1000000) FROM n;"});
    ProgramUnderTest running(programruns::program);
    const auto dialog = running.waitForWindow("Upgrading the music library"); // "upgrade_database" in English
    const auto shot = programruns::home() / "upgrade-dialog.png";
    const auto geometry = xtools::windowGeometry(dialog);
    int colours = 0;
    for (int attempt = 0; attempt < 20 && colours <= 2; ++attempt) // the first shots may come before the first paint
    {
        xtools::screenshot(shot);
        colours = xtools::colourCount(shot, geometry);
        if (colours <= 2)
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    EXPECT_GT(colours, 2) << "the dialog is drawn";

    programruns::quit(running, running.waitForWindow(programruns::mainWindowName, 60));
    EXPECT_EQ(programstartup::query("PRAGMA user_version;"), "677");
}

// OK opens the start-up data's update page; either answer ends the program, as the library cannot be
// opened, and the file is not touched.
TEST_F(ProgramStartUpGui, ANewerLibraryOffersTheUpdatePageThenTheProgramEndsLeavingTheFileAlone)
{
    MusicRepository(library.getFullPathName(), MusicRepository::libraryFlags, 10, "x");
    executeOnFile(library, {"PRAGMA user_version = 678"});
    const auto before = sha256sumOf(library.getFullPathName().toStdString());
    for (const bool ok : {true, false})
    {
        SCOPED_TRACE(ok ? "OK" : "Cancel");
        const juce::File folder((programruns::home() / (ok ? "ok" : "cancel")).string());
        folder.createDirectory();
        const FakeWebBrowser browser(folder);
        ProgramUnderTest running(programruns::program);
        const std::string boxName = "Newer music library"; // "not_compatible_database_update_software_title"
        const auto box = running.waitForWindow(boxName);
        programruns::answerUntilClosed(boxName, [&] { xtools::key(box, ok ? "Return" : "Escape"); });
        EXPECT_EQ(running.waitForExit(10), 1) << running.errorOutput();
        EXPECT_EQ(browser.openedArguments(), ok ? juce::StringArray(programstartup::updateSoftwarePage())
                                                : juce::StringArray());
        EXPECT_EQ(sha256sumOf(library.getFullPathName().toStdString()), before);
    }
}

TEST_F(ProgramStartUpGui, AnITunesLibraryInTheMusicFolderIsOfferedAndImportedOnceTheProgramRuns)
{
    const auto music = juce::File::getSpecialLocation(juce::File::userMusicDirectory);
    const auto tone = music.getChildFile("files/tone.wav");
    tone.getParentDirectory().createDirectory();
    runTool("sox", {"-n", "-r", "44100", "-c", "1", tone.getFullPathName().toStdString(), "synth", "0.2", "sine", "440"});
    const auto second = music.getChildFile("files/second tone.wav");
    tone.copyFileTo(second);
    writeITunesLibrary(iTunesLibrary({iTunesTrack(1, "F00D000000000001", "Tone", iTunesLocation(tone)),
                                      iTunesTrack(2, "F00D000000000002", "Second tone", iTunesLocation(second))},
                                     {iTunesPlaylist("Library", {1, 2}, true), iTunesPlaylist("Warm-up", {2, 1})}),
                       music.getChildFile("iTunes/iTunes Music Library.xml"));

    ProgramUnderTest running(programruns::program);
    const auto question = running.waitForWindow("itunes_import", 30);
    programruns::answerUntilClosed("itunes_import", [&] { programstartup::clickYesOfITunesQuestion(question); });
    EXPECT_EQ(programstartup::queryOnceItReads("SELECT name, creator_id FROM cases;", "Warm-up|Vantrelle Editor"),
              "Warm-up|Vantrelle Editor");
    programruns::quit(running, running.waitForWindow(programruns::mainWindowName));
    // The first run's sample mix brings tracks of its own: the iTunes tracks are the mapped ones.
    EXPECT_EQ(programstartup::query("SELECT title FROM tracks WHERE track_id IN (SELECT int_id FROM trackmap) ORDER BY title;"),
              "Second tone\nTone");
    EXPECT_EQ(programstartup::query("SELECT count(*) FROM trackmap;"), "2");
}
