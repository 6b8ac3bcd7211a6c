// Mix packages imported into another library, with the views they reach standing in.
#include "exchange/helpers/MixTracks.h"
#include "exchange/packages/MixPackageExport.h"
#include "exchange/packages/MixPackageImport.h"
#include "mixmodel/undo/JuceUndoManager.h"
#include "foundation/files/ResourceFiles.h"
#include "tests/exchange/packages/MixPackageFixture.h"

namespace
{
using testing::_;

class MixPackageImport : public MixPackageFixture
{
protected:
    // Lies directly under HOME, so moving the library, which changes XDG_DATA_HOME, leaves the
    // package where it is.
    const juce::File package = homeFile("package/mymix.vrk");

    // A mix of three clips over two sox-made tracks (FLAC and MP3), packaged plainly or obfuscated,
    // after which the computer library is a new, empty one.
    void writePackage(bool obfuscated)
    {
        const auto flacId = addTrack(soxTrack("first.flac", 440));
        // Both tracks enter the first library, because the export below has to turn the clips' ids
        // into files.
        const auto mp3Id = addTrack(soxTrack("second.mp3", 660));
        package.getParentDirectory().createDirectory();
        auto document = mixOf({flacId, mp3Id, flacId}, "Packaged mix");
        if (obfuscated)
            exportObfuscatedMixWithTracks(*document, package, true);
        else
            exportMixWithTracks(*document, package, true);
        // Comes last, since the export still needs the old library. Afterwards the track ids in
        // the package mean nothing to the new library, and track counts start from zero.
        moveToAnotherLibrary();
    }

    // The library id of the track at path, read by sqlite3.
    static juce::int64 trackIdAt(const juce::String& path)
    {
        // A path without a row gives no digits, and stoll() then throws, which fails the test
        // instead of returning a made-up id.
        return std::stoll(query("SELECT track_id FROM tracks WHERE location = '" + path.toStdString() + "'"));
    }
};

TEST_F(MixPackageImport, TheTracksEnterTheLibraryAndTheMixOpensOverThemAsANewStoredMix)
{
    writePackage(false);
    std::vector<juce::int64> prioritized;
    EXPECT_CALL(library.mixes, createNewMix).WillOnce(testing::Return(true));
    // Copies the ids as they are passed, so they can be compared with the clips after the import.
    EXPECT_CALL(queue, prioritizeTracks).WillOnce(testing::SaveArg<0>(&prioritized));
    EXPECT_CALL(mixList, dropFileOnContent(juce::File(getResourceFile("sleeve.jpg"))));
    EXPECT_CALL(library.mixes, saveCurrentMixRecord(juce::String("Packaged mix")));
    // The mocked mix list changes nothing itself, so the flag is raised by hand; finding it
    // lowered afterwards shows that the import resets it.
    JuceUndoManager::getInstance()->setChanged(true); // as the sleeve's drop leaves it

    ASSERT_TRUE(importMixFile(false, package));
    EXPECT_FALSE(JuceUndoManager::getInstance()->hasChanged()) << "the stored mix needs no save at quit";

    // The package has one file per clip, so the track used twice enters the new library as two
    // tracks: three rows, not two.
    EXPECT_EQ(query("SELECT count(*) FROM tracks"), "3") << "every audio file of the folder, the document not";
    ASSERT_NE(sequencer.document, nullptr);
    std::vector<juce::int64> clipTrackIds;
    for (auto* clip : collectAudioClips(*sequencer.document))
    {
        const juce::File file(clip->getFilePath());
        // The document names bare files; after the import each clip points into the package's
        // folder.
        EXPECT_EQ(file.getParentDirectory(), package.getParentDirectory());
        EXPECT_EQ(clip->getLocalContext().getLibraryId(), trackIdAt(file.getFullPathName()));
        clipTrackIds.push_back(clip->getLocalContext().getLibraryId());
    }
    EXPECT_EQ(clipTrackIds.size(), 3u);
    // Vectors compare element by element, so the ids must also arrive in clip order.
    EXPECT_EQ(prioritized, clipTrackIds);
}

TEST_F(MixPackageImport, APackageLackingOneClipsFileImportsNothingAndOpensNothing)
{
    writePackage(false);
    const auto copies = package.getParentDirectory().findChildFiles(juce::File::findFiles, false, "*.mp3");
    // One clip uses the MP3, so deleting its single copy leaves exactly one clip without a file
    // while both FLAC copies remain.
    ASSERT_EQ(copies.size(), 1);
    copies[0].deleteFile();
    // Two of the three files are still there, yet none may be imported: the package has to be
    // found complete before the library is touched.
    EXPECT_CALL(library.tracks, importFilesAndWait).Times(0);
    EXPECT_CALL(library.mixes, createNewMix).Times(0);

    EXPECT_FALSE(importMixFile(false, package));
    EXPECT_EQ(query("SELECT count(*) FROM tracks"), "0");
    EXPECT_EQ(sequencer.document, nullptr);
}

TEST_F(MixPackageImport, AnObfuscatedPackageOpensOnlyThroughItsOwnPath)
{
    writePackage(true);
    // The wrong form is tried first, so the success that follows also shows that the failed
    // attempt left the package usable.
    EXPECT_FALSE(importMixFile(false, package));
    EXPECT_EQ(sequencer.document, nullptr);
    EXPECT_TRUE(importMixFile(true, package));
    ASSERT_NE(sequencer.document, nullptr);
    EXPECT_EQ(collectAudioClips(*sequencer.document).size(), 3u);
}

TEST_F(MixPackageImport, ADeclinedNewMixOrAnImportAlreadyRunningOpensNothing)
{
    writePackage(false);
    // WillOnce allows one call in the whole test. The second import below must therefore stop at
    // the exception, before it asks for a new mix.
    EXPECT_CALL(library.mixes, createNewMix).WillOnce(testing::Return(false));
    EXPECT_FALSE(importMixFile(false, package));
    EXPECT_EQ(sequencer.document, nullptr);

    ON_CALL(library.tracks, importFilesAndWait).WillByDefault([](const juce::StringArray&, bool) {
        throw ImportAlreadyInProgressException(__FILE__, __LINE__);
    });
    EXPECT_FALSE(importMixFile(false, package));
    EXPECT_EQ(sequencer.document, nullptr);
}

TEST_F(MixPackageImport, WithoutAFileTheUserIsAskedAndACancelImportsNothing)
{
    // An empty file makes the import ask through the chooser, which has no answer prepared and so
    // counts as cancelled.
    EXPECT_FALSE(importMixFile(false, {}));
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].title, "Import Mix");
    // A file that is given but does not exist is refused with the same false result.
    EXPECT_FALSE(importMixFile(false, homeFile("missing.vrk")));
}

TEST_F(MixPackageImport, TheShippedSamplePackageImportsWithAllItsTracks)
{
    const juce::File shipped = juce::File(VANTRELLE_TEST_SOURCE_DIR).getSiblingFile("Resources").getChildFile("music");
    // The import works on a copy in the test's home, so the shipped folder is not the one being
    // read or changed.
    const juce::File copy = homeFile("music");
    ASSERT_TRUE(shipped.copyDirectoryTo(copy));
    // One file is the document bin.vrk; the rest are counted as audio, so the expected number
    // follows the folder's content.
    const int audioFiles = copy.getNumberOfChildFiles(juce::File::findFiles) - 1;
    ASSERT_GT(audioFiles, 1);

    ASSERT_TRUE(importMixFile(true, copy.getChildFile("bin.vrk")));
    EXPECT_EQ(query("SELECT count(*) FROM tracks"), std::to_string(audioFiles));
    ASSERT_NE(sequencer.document, nullptr);
    // An id above 0 shows that the clip was tied to a track of this library.
    for (auto* clip : collectAudioClips(*sequencer.document))
        EXPECT_GT(clip->getLocalContext().getLibraryId(), 0);
}
} // namespace
