// The File menu's mix exports and import and the publish command's first refusals, over fake panels
// and sequencers, with the computer library in the test's own home.
#include "app/commands/CommandIds.h"
#include "app/main/MixDocumentFiles.h"
#include "audioengine/graph/EngineGlobals.h"
#include "mixmodel/clip/ClipSwitches.h"
#include "exchange/mixexport/MixExportManager.h"
#include "musicdb/database/ScopedTransaction.h"
#include "musicdb/holders/RepositoryHolder.h"
#include "musicdb/records/MixMd.h"
#include "tests/app/main/MainCommandsFixture.h"
#include "tests/mixmodel/support/ClipLibrary.h"
#include "tests/mixmodel/support/MixDocumentSample.h"
#include "tests/support/ToolRunner.h"

#include <gtest/gtest.h>

#include <functional>
#include <regex>
#include <sstream>

namespace main_commands
{
using namespace commandids;
using Kind = RecordingMessageBoxes::Kind;

// Drives the File menu's export, import and publish commands through the harness, where
// boxes.answers supplies what a chooser returns and boxes.shown records what appeared. A test
// prepares the editor's document or a mix stored in the computer repository, performs a command,
// then inspects the boxes, the files and the installed document. Answers must be set before the
// command runs. The last fixture renders real audio instead: it places two tones, waits for the
// export thread and measures the result with ogginfo.
juce::String xmlTextOf(MixDocument& document)
{
    juce::String text;
    document.toXmlText(text, false, false);
    return text;
}

// Starts with no library mix selected and an empty scratch folder, so a test adds only the mix
// source it needs: openEditorMix for the editor, or storeLibraryMix plus a new getSelectedMixId
// default for the library.
class MixFileCommandsGui : public testing::Test
{
protected:
    MixFileCommandsGui()
    {
        main.build();
        // An id of -1 stands for no selection. A test that selects a mix overrides this with a
        // later ON_CALL, which takes precedence.
        ON_CALL(mixes(), getSelectedMixId).WillByDefault(testing::Return(-1));
        folder = juce::File::getSpecialLocation(juce::File::userHomeDirectory).getChildFile("mix-files");
        // The folder lies in the home and may survive from an earlier test, so it is emptied
        // first; checks that a file does not exist depend on that.
        folder.deleteRecursively();
        folder.createDirectory();
    }

    ~MixFileCommandsGui() override
    {
        // The commands go before the repository instance is deleted. Left to the member's own
        // destruction, they would outlive it, because members are destroyed only after this body
        // has run.
        main.main.reset();
        RepositoryHolder::deleteInstance();
    }

    testing::NiceMock<MockMixLibraryComponent>& mixes() { return main.factory.computerHolder->library.mixes; }

    // Replaces the editor's document with the sample mix, which makes the editor the source of the
    // next export.
    void openEditorMix(const juce::String& name)
    {
        main.mix.document = std::make_unique<MixDocument>(juce::String());
        fillSampleMix(*main.mix.document, name);
    }

    // A mix stored in the computer library with the sample document; its id.
    juce::int64 storeLibraryMix(const juce::String& name)
    {
        MusicRepository& repository = *RepositoryHolder::getComputerRepository();
        tl::MixMd record;
        record.name = name;
        const juce::int64 mixId = repository.insertMix(record);
        MixDocument document({});
        fillSampleMix(document, name);
        const MusicRepository::WriteLock lock(repository);
        ScopedTransaction transaction(repository);
        {
            // The blob is created at its full size, so the document is measured before anything is
            // written into it.
            const auto blob = repository.createMixContentBlob(lock, transaction, mixId, document.measureBlobSize());
            EXPECT_EQ(document.saveToBlob(*blob), "");
        } // the blob is closed before the commit
        transaction.commit();
        return mixId;
    }

    // Decodes the stored blob straight from the repository, giving the exact text that a library
    // export is expected to write.
    std::string storedMixText(juce::int64 mixId)
    {
        MusicRepository& repository = *RepositoryHolder::getComputerRepository();
        const MusicRepository::ReadLock lock(repository);
        const ScopedTransaction transaction(repository);
        std::ostringstream out;
        MixDocument({}).decodeBlobToStream(*repository.openMixContentBlob(lock, transaction, mixId), out);
        return out.str();
    }

    void perform(int commandId) { main.main->perform(juce::ApplicationCommandTarget::InvocationInfo(commandId)); }

    MainCommandsHarness main;
    juce::File folder;
};

TEST_F(MixFileCommandsGui, TheDocumentExportAddsVrkToANameWithoutExtensionAndReadsBackEqual)
{
    openEditorMix("Friday");
    // The answers are used in order: the first export gets "out" and writes out.vrk, the second
    // gets "out.xml" and keeps that name.
    main.boxes.answers = {folder.getChildFile("out"), folder.getChildFile("out.xml")};
    perform(exportMixDocument);
    perform(exportMixDocument);

    ASSERT_EQ(main.boxes.shown.size(), 2u) << "two choosers and no box";
    EXPECT_EQ(main.boxes.shown[0].kind, Kind::saveFile);
    EXPECT_EQ(main.boxes.shown[0].title, "Export Mix");
    EXPECT_EQ(main.boxes.shown[0].initialFile, juce::File());
    EXPECT_EQ(main.boxes.shown[0].filter, "");
    EXPECT_TRUE(main.boxes.shown[0].warnAboutOverwriting);
    EXPECT_FALSE(folder.getChildFile("out").exists());
    for (const char* name : {"out.vrk", "out.xml"})
    {
        MixDocument readBack({});
        ASSERT_EQ(readBack.loadFromFile(folder.getChildFile(name).getFullPathName()), "") << name;
        // Comparing the XML text of both documents covers their whole serialised content,
        // whichever extension the file was given.
        EXPECT_EQ(xmlTextOf(readBack), xmlTextOf(*main.mix.document)) << name;
    }
}

TEST_F(MixFileCommandsGui, WithOnlyALibraryMixSelectedTheStoredDocumentIsWrittenDecoded)
{
    const juce::int64 mixId = storeLibraryMix("Stored");
    // The editor has no document here, so the selected id is the only source the export can use.
    ON_CALL(mixes(), getSelectedMixId).WillByDefault(testing::Return(mixId));
    main.boxes.answers = {folder.getChildFile("stored")};
    perform(exportMixDocument);

    const juce::File written = folder.getChildFile("stored.vrk");
    ASSERT_TRUE(written.existsAsFile());
    juce::MemoryBlock bytes;
    ASSERT_TRUE(written.loadFileAsData(bytes));
    // The file must equal the decoded stream byte for byte; a copy of the raw blob would not do.
    EXPECT_EQ(bytes.toString().toStdString(), storedMixText(mixId));
}

TEST_F(MixFileCommandsGui, ALibraryMixThatCannotBeReadIsShownAndLeavesTheFileAsItWas)
{
    MusicRepository& repository = *RepositoryHolder::getComputerRepository();
    // Yields an id that was valid once but whose mix has been deleted, so the export fails on
    // reading the record or its content.
    const auto removedMix = [&] {
        const juce::int64 mixId = storeLibraryMix("Gone");
        repository.deleteMix(MusicRepository::WriteLock(repository), mixId);
        return mixId;
    };
    // Yields a mix that exists and has content, so here the lookup works and the failure comes
    // from decoding.
    const auto undecodableMix = [&] {
        tl::MixMd record;
        record.name = "Zeros";
        const juce::int64 mixId = repository.insertMix(record);
        const MusicRepository::WriteLock lock(repository);
        ScopedTransaction transaction(repository);
        // The reset closes the blob at once, as it must be closed before the commit below.
        repository.createMixContentBlob(lock, transaction, mixId, 64).reset(); // zeros: no document
        transaction.commit();
        return mixId;
    };
    // The mixes are stored through a function rather than in the table, so that each is created
    // only when its turn in the loop comes.
    struct Case
    {
        const char* name;
        std::function<juce::int64()> storeMix;
        const char* before; // the file's text before the export, null: no file
    };
    // The two cases also cover both states of the target: "removed" starts without a file and must
    // leave none, while "zeros" starts with the text "kept" and must still hold it.
    for (const Case& failing : {Case{"removed", removedMix, nullptr}, Case{"zeros", undecodableMix, "kept"}})
    {
        const juce::File target = folder.getChildFile(failing.name).withFileExtension("vrk");
        if (failing.before != nullptr)
            ASSERT_TRUE(target.replaceWithText(failing.before));
        // storeMix runs once, here; Return keeps the resulting id for however often the command
        // asks for it.
        ON_CALL(mixes(), getSelectedMixId).WillByDefault(testing::Return(failing.storeMix()));
        main.boxes.shown.clear();
        main.boxes.answers = {target};
        perform(exportMixDocument);

        // The first entry is the chooser and the second the error message, so the failure is
        // reported after the file was picked.
        ASSERT_EQ(main.boxes.shown.size(), 2u) << failing.name;
        EXPECT_EQ(main.boxes.shown[1].kind, Kind::message) << failing.name;
        EXPECT_EQ(main.boxes.shown[1].title, "Export Mix") << failing.name;
        EXPECT_TRUE(main.boxes.shown[1].message.isNotEmpty()) << failing.name;
        if (failing.before == nullptr)
            EXPECT_FALSE(target.exists()) << failing.name;
        else
            EXPECT_EQ(target.loadFileAsString(), failing.before) << failing.name;
    }
}

// Covers two different outcomes: with no mix at all the chooser appears but the export ends
// silently, while a save that fails adds a message box.
TEST_F(MixFileCommandsGui, WithNeitherMixNothingIsWrittenAndAFailedSaveIsShown)
{
    main.boxes.answers = {folder.getChildFile("nothing")};
    perform(exportMixDocument);
    EXPECT_FALSE(folder.getChildFile("nothing.vrk").exists());
    EXPECT_EQ(main.boxes.shown.size(), 1u);

    // The chosen name is an existing folder: the save fails and says so.
    openEditorMix("Friday");
    // The name already ends in vrk, so it is used unchanged and the save meets the directory
    // itself.
    const juce::File taken = folder.getChildFile("taken.vrk");
    ASSERT_TRUE(taken.createDirectory());
    main.boxes.shown.clear();
    main.boxes.answers = {taken};
    perform(exportMixDocument);
    ASSERT_EQ(main.boxes.shown.size(), 2u);
    EXPECT_EQ(main.boxes.shown[1].kind, Kind::message);
    EXPECT_EQ(main.boxes.shown[1].title, "Export Mix");
    EXPECT_TRUE(main.boxes.shown[1].message.isNotEmpty());
}

// A readable file replaces the editor's document and is reported as one installed step. An
// unreadable one yields no step and no message.
TEST_F(MixFileCommandsGui, TheImportInstallsAPreparedDocumentAndDropsAFileItCannotRead)
{
    MixDocument original({});
    fillSampleMix(original, "Imported");
    const juce::File document = folder.getChildFile("mix.xml");
    ASSERT_EQ(original.saveAsXmlFile(document.getFullPathName()), "");
    const juce::File garbage = folder.getChildFile("garbage.xml");
    // The text is cut off inside its first tag, so it cannot be parsed as XML.
    ASSERT_TRUE(garbage.replaceWithText("<not a mix"));

    main.boxes.answers = {document};
    EXPECT_EQ(main.stepsOf(importMix), Steps{"mix document installed"});
    EXPECT_EQ(main.boxes.shown[0].kind, Kind::openFile);
    EXPECT_EQ(main.boxes.shown[0].title, "Import Mix");
    ASSERT_NE(main.mix.document, nullptr);
    EXPECT_EQ(main.mix.document->getDocumentName(), "Imported");
    EXPECT_EQ(main.mix.document->getTracks().getProcessCount(), 3);

    main.boxes.shown.clear();
    main.boxes.answers = {garbage};
    EXPECT_EQ(main.stepsOf(importMix), Steps{});
    EXPECT_EQ(main.boxes.shown.size(), 1u) << "only the chooser";
}

// No answers are queued, so both choosers count as cancelled. With mix 9 selected the proposal is
// its record name plus .ogg; with -1 and no open mix the chooser starts from an empty file.
TEST_F(MixFileCommandsGui, TheOggExportProposesTheSelectedMixOnTheDesktopAndACancelDoesNothing)
{
    ON_CALL(mixes(), getSelectedMixId).WillByDefault(testing::Return(9));
    tl::MixMd record;
    record.name = "Sunday Set";
    ON_CALL(mixes(), getMixRecord).WillByDefault(testing::Return(record));
    perform(exportMixAudio);
    ON_CALL(mixes(), getSelectedMixId).WillByDefault(testing::Return(-1));
    perform(exportMixAudio);

    ASSERT_EQ(main.boxes.shown.size(), 2u);
    const auto desktop = juce::File::getSpecialLocation(juce::File::userDesktopDirectory);
    EXPECT_EQ(main.boxes.shown[0].title, TRANS("menu_item_title_export_mix"));
    EXPECT_EQ(main.boxes.shown[0].initialFile, desktop.getChildFile("Sunday Set.ogg"));
    EXPECT_EQ(main.boxes.shown[0].filter, "*.ogg");
    EXPECT_TRUE(main.boxes.shown[0].warnAboutOverwriting);
    EXPECT_EQ(main.boxes.shown[1].initialFile, juce::File());
    // A cancelled chooser must not leave an export running in the shared manager.
    EXPECT_FALSE(VantrelleHolder::getInstance()->getMixExportManager()->isExporting());
}

TEST_F(MixFileCommandsGui, ALibraryMixThatCannotBeLoadedIsShownAndNotExported)
{
    RepositoryHolder::getComputerRepository();
    // No mix was stored under this id, so the load fails after the chooser has returned a name.
    ON_CALL(mixes(), getSelectedMixId).WillByDefault(testing::Return(424242));
    main.boxes.answers = {folder.getChildFile("missing")};
    perform(exportMixAudio);

    ASSERT_EQ(main.boxes.shown.size(), 2u);
    EXPECT_EQ(main.boxes.shown[1].kind, Kind::message);
    EXPECT_EQ(main.boxes.shown[1].title, TRANS("menu_item_title_export_mix"));
    EXPECT_TRUE(main.boxes.shown[1].message.isNotEmpty());
    EXPECT_FALSE(VantrelleHolder::getInstance()->getMixExportManager()->isExporting());
    EXPECT_FALSE(folder.getChildFile("missing.ogg").exists());
}

// The refusal comes from the document having no tracks. The last check shows that the local rules
// alone would have let the same mix through.
TEST_F(MixFileCommandsGui, PublishingAMixWithoutTracksIsRefusedAndTheLocalRulesAreOff)
{
    main.mix.document = std::make_unique<MixDocument>(juce::String());
    main.factory.steps.clear();
    perform(publish);
    ASSERT_EQ(main.boxes.shown.size(), 1u);
    EXPECT_EQ(main.boxes.shown[0].icon, MessageBoxIcon::none);
    EXPECT_EQ(main.boxes.shown[0].title, TRANS("publish_save_mix_no_tracks_title"));
    EXPECT_EQ(main.boxes.shown[0].message, TRANS("publish_save_mix_no_tracks_message"));
    EXPECT_TRUE(main.main->mixPassesPublicationRules()) << "the rules-off flag passes even a mix without clips";
}

// Checks the helper by itself with paths that need not exist: /tmp/out gains .vrk, while
// /tmp/out.xml is not turned into out.xml.vrk.
TEST(MixDocumentFiles, AnExtensionIsAddedOnlyWhereThereIsNone)
{
    EXPECT_EQ(withExtensionIfNone(juce::File("/tmp/out"), "vrk"), juce::File("/tmp/out.vrk"));
    EXPECT_EQ(withExtensionIfNone(juce::File("/tmp/out.xml"), "vrk"), juce::File("/tmp/out.xml"));
}
} // namespace main_commands

namespace main_commands
{
// The editor's mix of two sox-made tones rendered through the File menu's Ogg export.
class OggExportCommandGui : public ClipLibrary
{
protected:
    OggExportCommandGui()
    {
        // The rate matches the 44100 Hz tones, so a position of 3 * 44100 samples means three
        // seconds in the mix.
        vexolin::audioengine::setEngineSampleRate(44100.0);
        clipSwitches::useNormalization = false;
        main.build();
    }
    // The switch is shared by the whole process, so it is turned back on for the tests that run
    // afterwards.
    ~OggExportCommandGui() override { clipSwitches::useNormalization = true; }

    // Makes a four-second sine tone, stores it as a track and places a clip of it at start,
    // counted in samples. The editor's document must exist before the call.
    void placeTone(const juce::String& name, int pitch, int lane, double start)
    {
        const juce::String path = soxFile(name, 44100, {"4", "sine", std::to_string(pitch), "vol", "-6dB"});
        AudioClip& clip = addClip(*main.mix.document, start, start, addTrackAt(name, path));
        clip.setChannel(lane);
    }

    MainCommandsHarness main;
};

// Seconds of ogginfo's "Playback length: 0m:08.000s".
double playbackSeconds(const std::string& report)
{
    // Minutes and seconds are captured separately: "1m:08.500s" gives 1 * 60 + 8.5 = 68.5. A
    // report without the line gives -1, which no length check can mistake for a real duration.
    std::smatch match;
    if (!std::regex_search(report, match, std::regex("Playback length: (\\d+)m:([0-9.]+)s")))
        return -1;
    return std::stoi(match[1].str()) * 60 + std::stod(match[2].str());
}

TEST_F(OggExportCommandGui, TheTwoTrackMixIsWrittenToTheNamedFileAndLastsAsLongAsTheMix)
{
    main.mix.document = std::make_unique<MixDocument>(juce::String());
    placeTone("low.wav", 330, 0, 0);
    // The second tone starts at 3 s and lasts 4 s, so the mix ends at 7 s, with one second in
    // which both tones sound.
    placeTone("high.wav", 660, 1, 3 * 44100.0);
    main.boxes.answers = {homeFile("Two Tracks")};
    main.main->perform(juce::ApplicationCommandTarget::InvocationInfo(exportMixAudio));

    auto& exporter = *VantrelleHolder::getInstance()->getMixExportManager();
    // The export runs on its own thread after perform returns. The file may be examined only once
    // that thread has ended, for which it gets up to 60 seconds.
    ASSERT_TRUE(exporter.waitForThreadToExit(60000));
    const juce::File written = homeFile("Two Tracks.ogg");
    ASSERT_TRUE(written.existsAsFile());
    const std::string info = runTool("ogginfo", {written.getFullPathName().toStdString()});
    EXPECT_NEAR(playbackSeconds(info), 7.0, 0.1) << info;
}
} // namespace main_commands
