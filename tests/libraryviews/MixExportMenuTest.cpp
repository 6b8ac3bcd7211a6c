// The mix menu's export of a stored mix to an Ogg Vorbis file, judged by ogginfo.
#include "audioengine/graph/EngineGlobals.h"
#include "exchange/mixexport/MixExportManager.h"
#include "foundation/holders/VantrelleHolder.h"
#include "mixmodel/clip/ClipSwitches.h"
#include "tests/exchange/support/StoredMix.h"
#include "tests/libraryviews/support/MixViewFixture.h"
#include "tests/mixmodel/support/MixDocumentSample.h"
#include "tests/support/RecordingProgressPool.h"
#include "tests/support/StubApplication.h"
#include "tests/support/ToolRunner.h"

#include <gtest/gtest.h>

namespace mix_export_menu
{
// The menu answer the tests script to choose the export.
constexpr int exportItem = 8;

class MixExportMenu : public MixViewFixture
{
protected:
    // These settings are global to the program, so they outlast the test. The engine rate equals
    // that of the generated tones, and normalization is switched off here and on again in the
    // destructor.
    MixExportMenu()
    {
        vexolin::audioengine::setEngineSampleRate(44100.0);
        clipSwitches::useNormalization = false;
        VantrelleHolder::getInstance()->setProgressPoolComponent(&pool);
    }
    ~MixExportMenu() override
    {
        // An export may still be running on its thread. It gets up to 60 seconds to end before the
        // progress pool is taken away and the members are destroyed.
        exporter.waitForThreadToExit(60000);
        VantrelleHolder::getInstance()->setProgressPoolComponent(nullptr);
        clipSwitches::useNormalization = true;
    }

    static juce::File homeFile(const juce::String& name)
    {
        return juce::File::getSpecialLocation(juce::File::userHomeDirectory).getChildFile(name);
    }
    // A library track of a two-second tone that sox writes to the file; its id.
    juce::int64 toneTrack(const juce::String& fileName)
    {
        const auto path = homeFile(fileName).getFullPathName();
        // Sox runs without an input file and synthesises a 440 Hz sine of two seconds, as 16-bit
        // stereo at 44100 Hz.
        EXPECT_TRUE(runToolQuietly("sox", {"-n", "-r", "44100", "-c", "2", "-b", "16", path.toStdString(), "synth",
                                           "2", "sine", "440"}));
        tl::TrackMd track;
        track.title = fileName;
        track.location = path;
        // Read after sox has finished, so the stored size is that of the complete file.
        track.file_size = homeFile(fileName).getSize();
        ScopedTransaction transaction(library);
        const auto id = library.insertTrack(transaction, track);
        transaction.commit();
        return id;
    }
    // A stored mix named name of one clip of the track; the view lists it.
    juce::int64 storeMixOf(const juce::String& name, juce::int64 trackId)
    {
        MixDocument mix("");
        addClip(mix, 0, 0, trackId);
        const auto mixId = storeMixDocument(library, mix, name);
        // The list is reloaded first and the table updated from it afterwards, so that a right
        // click by row number finds the new mix.
        view->refreshMixList();
        table().updateContentAndRepaint();
        return mixId;
    }
    // Finds the first save chooser among the recorded boxes, or null if none was shown. The
    // pointer leads into the recorded list, so it must not be used after that list is cleared or
    // grows.
    const RecordingMessageBoxes::Shown* chooserShown()
    {
        for (const auto& shown : boxes.shown)
            if (shown.kind == RecordingMessageBoxes::Kind::saveFile)
                return &shown;
        return nullptr;
    }

    StubApplication application{"0", "Vantrelle Editor"};
    RecordingProgressPool pool;
    // Declared after the pool, so it is destroyed before it.
    MixExportManager exporter;
};

TEST_F(MixExportMenu, AMixNamedWithASlashProposesADesktopFileAndTheChosenFileIsAnOggFile)
{
    storeMixOf("AC/DC mix", toneTrack("tone.wav"));
    const auto target = homeFile("exported.ogg");
    // Answers are used in the order of the questions: the menu takes the item, then the chooser
    // takes the target file.
    boxes.answers = {exportItem, target};
    rightClickRow(0);

    const auto* chooser = chooserShown();
    ASSERT_NE(chooser, nullptr);
    const auto desktop = juce::File::getSpecialLocation(juce::File::userDesktopDirectory);
    // A slash kept in the proposed name would act as a path separator: the parent would then be a
    // folder AC on the desktop instead of the desktop itself.
    EXPECT_EQ(chooser->initialFile.getParentDirectory(), desktop) << "directly in the desktop folder";
    EXPECT_EQ(chooser->initialFile.getFileExtension(), ".ogg");
    EXPECT_TRUE(chooser->initialFile.getFileName().startsWith("AC")) << chooser->initialFile.getFullPathName();
    EXPECT_EQ(chooser->filter, "*.ogg");
    EXPECT_TRUE(chooser->warnAboutOverwriting);

    // The file is written on another thread, so the checks on it have to wait for that thread to
    // end.
    ASSERT_TRUE(exporter.waitForThreadToExit(60000));
    ASSERT_TRUE(target.existsAsFile());
    // The content is judged by an outside tool, because the extension alone would not show that
    // the file is a valid Ogg stream.
    EXPECT_NO_THROW(runTool("ogginfo", {target.getFullPathName().toStdString()}));
}

// Two ways to stop before the export starts: no file is chosen, or a track's file is missing and
// is not located.
TEST_F(MixExportMenu, ACancelledChooserOrADeclinedLocateExportsNothing)
{
    storeMixOf("kept", toneTrack("kept.wav"));
    boxes.answers = {exportItem}; // the chooser answers no file
    rightClickRow(0);
    ASSERT_NE(chooserShown(), nullptr);
    EXPECT_FALSE(exporter.isExporting());

    const auto missing = toneTrack("missing.wav");
    // The file is deleted only after the track is stored, so the library still holds a location
    // and size for a file that is gone.
    ASSERT_TRUE(homeFile("missing.wav").deleteFile());
    storeMixOf("lost", missing); // sorts after "kept"
    // Drops the chooser recorded in the first half, which chooserShown would otherwise find again.
    boxes.shown.clear();
    boxes.answers = {exportItem}; // the locate offer closes unanswered
    rightClickRow(1);
    EXPECT_EQ(chooserShown(), nullptr) << "no target is asked for";
    EXPECT_FALSE(exporter.isExporting());
}
} // namespace mix_export_menu
