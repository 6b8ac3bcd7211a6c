// Importing files into the computer library on the view's import thread: the choosers, drops and
// importFilesAndWait over files that sox made, judged by sqlite3, and the progress the run reports.
#include "foundation/dialogs/ScopedProgressHandler.h"
#include "foundation/holders/VantrelleHolder.h"
#include "foundation/settings/UserSettings.h"
#include "libraryviews/tracks/TrackImporter.h"
#include "tests/libraryviews/support/TrackViewFixture.h"
#include "tests/musicdb/support/RepositoryFixture.h"
#include "tests/support/MessageLoop.h"
#include "tests/support/RecordingMessageBoxes.h"
#include "tests/support/RecordingProgressPool.h"
#include "tests/support/ToolRunner.h"

#include <filesystem>

namespace
{
std::string pathOf(const juce::File& file)
{
    return file.getFullPathName().toStdString();
}

juce::File soxFile(const juce::File& file)
{
    file.getParentDirectory().createDirectory();
    EXPECT_TRUE(runToolQuietly("sox", {"-n", "-r", "44100", "-c", "1", "-b", "16", pathOf(file), "synth", "0.1", "sine", "440"}))
        << pathOf(file);
    return file;
}

// count names for one sox-made wave file in folder (hard links: every name is a file of its own
// to the import).
juce::File folderOfCopies(const juce::File& folder, int count)
{
    // The source lies beside the folder, not in it. An import of the folder therefore finds
    // exactly count files, which the tests compare with the number of tracks. Creating a hard link
    // throws if the name is already taken, so each test needs a folder of its own.
    const juce::File source = soxFile(folder.getSiblingFile(folder.getFileName() + ".wav"));
    folder.createDirectory();
    for (int n = 0; n < count; ++n)
        std::filesystem::create_hard_link(pathOf(source), pathOf(folder.getChildFile("copy" + juce::String(n) + ".wav")));
    return folder;
}

// A computer view over the test's library with a recording progress panel and chooser, and a tree
// of sox-made files: a.wav, sub/b.flac, sub/deeper/c.wav and notes.txt, which is not audio.
class TrackImportThreads : public RepositoryFixture, public TrackViewParts
{
protected:
    TrackImportThreads()
    {
        // The holder gets only a pointer to the pool, so the destructor has to take it back before
        // the member goes.
        VantrelleHolder::getInstance()->setProgressPoolComponent(&pool);
        // This has to come before the view is made, because the view reads the last folder at its
        // construction. With an empty value the chooser starts in the home folder.
        settings::getUserSettings().setValue("LastDirectory", juce::String());
        soxFile(tree.getChildFile("a.wav"));
        soxFile(tree.getChildFile("sub/b.flac"));
        soxFile(tree.getChildFile("sub/deeper/c.wav"));
        tree.getChildFile("notes.txt").replaceWithText("not audio");
        view = makeComputerView(*repository);
    }
    ~TrackImportThreads() override
    {
        // The view goes first, since destroying it ends an import that may still be reporting
        // progress. Only then is the pool withdrawn from the holder.
        view.reset();
        VantrelleHolder::getInstance()->setProgressPoolComponent(nullptr);
    }

    int trackCount() const { return std::stoi(tool("SELECT count(*) FROM tracks")); }
    // The import's end is noticed by running messages for up to a minute, and a timeout gives
    // false, so callers assert the result. The end of the import does not yet mean that the rows
    // are refreshed, which waitForRows covers.
    bool waitForImportEnd() { return runMessagesUntil([this] { return !view->isImporting(); }, 60000); }
    // Waits until the view lists count rows (its refresh after an import).
    bool waitForRows(int count) { return runMessagesUntil([&] { return view->getRowCount() == count; }, 60000); }

    // The order of these members matters: tree is initialised from home, so home has to be
    // declared before it.
    const juce::File home = juce::File::getSpecialLocation(juce::File::userHomeDirectory);
    const juce::File tree = home.getChildFile("tree");
    RecordingProgressPool pool;
    RecordingMessageBoxes boxes;
    std::unique_ptr<ComputerTrackLibraryComponent> view;
};

TEST_F(TrackImportThreads, ChoosingAFolderImportsEveryAudioFileBelowItAndTheListRefreshes)
{
    // Each box that is shown takes the next answer from this list, here the chosen folder.
    boxes.answers = {tree};
    view->importDirectory();
    ASSERT_TRUE(waitForImportEnd());
    EXPECT_EQ(trackCount(), 3);
    EXPECT_EQ(tool("SELECT location FROM tracks ORDER BY location"),
              pathOf(tree.getChildFile("a.wav")) + "\n" + pathOf(tree.getChildFile("sub/b.flac")) + "\n" +
                  pathOf(tree.getChildFile("sub/deeper/c.wav")));
    EXPECT_TRUE(waitForRows(3));

    // The import itself must show no box of its own, so the chooser is the only entry.
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].kind, RecordingMessageBoxes::Kind::directory);
    EXPECT_EQ(boxes.shown[0].title, "please_choose_directory_to_import");
    EXPECT_EQ(boxes.shown[0].initialFile, home); // no last folder yet
    EXPECT_EQ(settings::getUserSettings().getValue("LastDirectory"), tree.getFullPathName());
    EXPECT_EQ(pool.openTabs(), 0);
}

TEST_F(TrackImportThreads, ChoosingFilesImportsOnlyThoseAndCancellingImportsNothing)
{
    settings::getUserSettings().setValue("LastDirectory", tree.getFullPathName());
    view = makeComputerView(*repository); // reads the last folder
    // The empty first array stands for a cancelled chooser. The second answer mixes a file with a
    // folder.
    boxes.answers = {juce::Array<juce::File>{}, juce::Array<juce::File>{tree.getChildFile("sub/b.flac"), tree.getChildFile("sub")}};
    view->importFiles();
    // Checked before any message runs: a cancelled chooser must not have started the import thread
    // at all.
    EXPECT_FALSE(view->isImporting());
    view->importFiles();
    ASSERT_TRUE(waitForImportEnd());
    // The folder chosen among the files is not searched.
    EXPECT_EQ(tool("SELECT location FROM tracks"), pathOf(tree.getChildFile("sub/b.flac")));

    ASSERT_EQ(boxes.shown.size(), 2u);
    EXPECT_EQ(boxes.shown[1].kind, RecordingMessageBoxes::Kind::openFiles);
    EXPECT_EQ(boxes.shown[1].title, "please_choose_files_to_import");
    EXPECT_EQ(boxes.shown[1].initialFile, tree);
    EXPECT_EQ(boxes.shown[1].filter, "*.*");
    EXPECT_EQ(settings::getUserSettings().getValue("LastDirectory"), tree.getChildFile("sub").getFullPathName());
}

TEST_F(TrackImportThreads, TheSameFileDroppedTwiceInOneDropIsImportedOnce)
{
    const auto a = tree.getChildFile("a.wav").getFullPathName();
    // The import begins only after the drop's event has returned, so isImporting() could still be
    // false here. The test therefore waits for the row and not for the end of the import.
    view->filesDropped({a, a}, 10, 10);
    ASSERT_TRUE(waitForRows(1));
    EXPECT_EQ(trackCount(), 1);
    EXPECT_TRUE(boxes.shown.empty());
}

TEST_F(TrackImportThreads, ASecondImportWhileOneRunsShowsTheBoxThrowsAndLeavesTheFirstAlone)
{
    const juce::File many = folderOfCopies(home.getChildFile("many"), 500);
    bool refused = false;
    // This message is only queued here. The importFilesAndWait call below runs the message loop
    // while it waits, and so delivers it in the middle of the first import. The exception has to
    // be caught inside the callback, because it is thrown there and not to the outer call.
    juce::MessageManager::callAsync([&] {
        try
        {
            view->importFilesAndWait({tree.getChildFile("a.wav").getFullPathName()}, false);
        }
        catch (const ImportAlreadyInProgressException&)
        {
            refused = true;
        }
    });
    view->importFilesAndWait({many.getFullPathName()}, true);
    EXPECT_TRUE(refused);
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].kind, RecordingMessageBoxes::Kind::message);
    EXPECT_EQ(boxes.shown[0].title, "import_already_running_title");
    EXPECT_EQ(boxes.shown[0].message, "import_already_running_message");
    // A second import that had got through would have added a.wav and made the count 501.
    EXPECT_EQ(trackCount(), 500);
}

TEST_F(TrackImportThreads, QuittingWhileACallerWaitsThrowsQuitException)
{
    const juce::File many = folderOfCopies(home.getChildFile("many"), 2000);
    // The quit request is delivered by the loop that importFilesAndWait runs. The 2000 files keep
    // the import busy long enough for the quit to arrive before the end.
    juce::MessageManager::callAsync([] { juce::MessageManager::getInstance()->stopDispatchLoop(); });
    EXPECT_THROW(view->importFilesAndWait({many.getFullPathName()}, true), QuitException);
}

TEST_F(TrackImportThreads, ProgressComesAtMostFourTimesASecondAndEndsWithTheFullCount)
{
    const juce::File files = folderOfCopies(home.getChildFile("two hundred"), 200);
    const auto started = juce::Time::getMillisecondCounter();
    view->importFilesAndWait({files.getFullPathName()}, true);
    // The time covers the whole call, which makes the limit below generous but never too strict
    // for a slow machine.
    const auto elapsed = juce::Time::getMillisecondCounter() - started;

    EXPECT_EQ(trackCount(), 200);
    const auto updates = pool.allUpdates();
    ASSERT_FALSE(updates.empty());
    // One update per 250 ms is allowed, plus two: the first file reports at once and the last one
    // reports however soon it follows. A run of 1000 ms may thus show 1000 / 250 + 2 = 6 updates.
    EXPECT_LE(updates.size(), elapsed / 250 + 2) << elapsed << " ms";
    EXPECT_TRUE(updates.back().text.endsWith(" (200/200)")) << updates.back().text;
    EXPECT_TRUE(updates.back().text.startsWith("import_scanned_files_message"));
    EXPECT_DOUBLE_EQ(updates.back().value, 1.0);
    // The run opens one tab and removes it once, under the same id that its updates carried.
    EXPECT_EQ(pool.removedTabs(), std::vector<int>{updates.back().id});
}

TEST_F(TrackImportThreads, DestroyingTheViewDuringALongImportStopsItWithinASecondAndKeepsTheLibraryWhole)
{
    constexpr int fileCount = 5000;
    const juce::File many = folderOfCopies(home.getChildFile("long"), fileCount);
    boxes.answers = {many};
    view->importDirectory();
    // The first update proves that the thread is past its start and working on files. Destroying
    // the view before that would not test the stopping of a running import.
    ASSERT_TRUE(runMessagesUntil([this] { return !pool.allUpdates().empty(); }, 10000));
    ASSERT_TRUE(view->isImporting());

    const auto started = juce::Time::getMillisecondCounter();
    // The destructor runs on this thread, so the measured time includes all its waiting for the
    // import.
    view.reset();
    EXPECT_LT(juce::Time::getMillisecondCounter() - started, 1000u);

    // Fewer tracks than files shows that the import was cut short and did not just finish in time.
    // The integrity check then shows that the stop left no damaged database, and the tab must be
    // gone although the run never reached its last file.
    EXPECT_LT(trackCount(), fileCount);
    EXPECT_EQ(tool("PRAGMA integrity_check"), "ok");
    EXPECT_EQ(pool.openTabs(), 0);
}

// The importer's answers to the import, with a clock of the test's own.
class TrackImporterProgress : public testing::Test
{
protected:
    // The stop request and the clock are passed as functions that read the fixture's members on
    // each call, so a test can change stop and now after the importer exists. They capture this,
    // so the importer must not outlive the fixture.
    TrackImporter makeImporter(int total)
    {
        return TrackImporter(&progress, [this] { return stop; }, volumes, total, [this] { return now; });
    }
    // The counts that the updates showed: the part of their texts after the key.
    std::vector<juce::String> reportedTexts() const
    {
        std::vector<juce::String> texts;
        for (const auto& update : pool.allUpdates())
            texts.push_back(update.text.fromFirstOccurrenceOf(" ", false, false));
        return texts;
    }

    // The order counts here as well: JUCE is initialised before the objects that use it, progress
    // refers to the pool above it and volumes to the mounts above it.
    juce::ScopedJuceInitialiser_GUI gui;
    RecordingProgressPool pool;
    ScopedProgressHandler progress{pool};
    EditableMountTable mounts;
    DiscIdDictionary volumes{mounts};
    juce::uint32 now = 10000;
    bool stop = false;
};

TEST_F(TrackImporterProgress, ReportsAfterMoreThan250MsAndAlwaysTheLastFile)
{
    TrackImporter importer = makeImporter(6);
    // (time, file number): 250 ms after a report is still too soon, 251 ms is not; the last file
    // always passes.
    const std::pair<juce::uint32, int> files[] = {{10000, 1}, {10100, 2}, {10250, 3}, {10251, 4}, {10300, 5}, {10310, 6}};
    // File 1 reports at 10000. Files 2 and 3 come 100 and 250 ms later and are dropped, file 4
    // passes at 251 ms. File 5 is only 49 ms after that, and so would file 6 be too early with 59
    // ms, but it is the last.
    for (const auto& [time, fileNumber] : files)
    {
        now = time;
        // Both calls are made for every file at the same clock time, yet a file number may show up
        // only once in the reports.
        importer.fileBegun("x.wav", 0, fileNumber);
        importer.fileScanned("x.wav", 0, fileNumber);
    }
    EXPECT_EQ(reportedTexts(), (std::vector<juce::String>{"(1/6)", "(4/6)", "(6/6)"}));
    const auto updates = pool.allUpdates();
    EXPECT_EQ(updates[0].text, "import_scanned_files_message (1/6)");
    EXPECT_DOUBLE_EQ(updates[1].value, 4.0 / 6.0);
}

TEST_F(TrackImporterProgress, AStopRequestCancelsAtTheNextFileWithoutAReport)
{
    TrackImporter importer = makeImporter(10);
    stop = true;
    // File 10 of 10 would report whatever the time, so the empty list below shows that the stop
    // request is looked at before the report. Both calls have to check it.
    EXPECT_THROW(importer.fileBegun("x.wav", 0, 10), tl::ImportCancelException);
    EXPECT_THROW(importer.fileScanned("x.wav", 0, 1), tl::ImportCancelException);
    EXPECT_TRUE(pool.allUpdates().empty());
}

TEST_F(TrackImporterProgress, TheLocationIsThePathAndTheDiscIdItsVolume)
{
    TrackImporter importer = makeImporter(1);
    juce::String discId, location;
    importer.getDiscIdAndLocation(discId, "/music/a.wav", location);
    EXPECT_EQ(location, "/music/a.wav");
    // The expected id comes from the same dictionary that the importer was given, so the test does
    // not depend on the form of the id.
    EXPECT_EQ(discId, volumes.getDiscId("/music/a.wav"));
}
} // namespace
