// The sleeve window over a real library file without a display: which drops it takes, the pictures
// it stores (judged by sqlite3, an independent base-64 decoder and ImageMagick's identify), what each
// save writes or deletes, and stored texts that cannot be read back.
#include "libraryviews/panels/SequencerInfoWindow.h"
#include "mixmodel/undo/JuceUndoManager.h"
#include "tests/musicdb/support/RepositoryFixture.h"
#include "tests/support/LibraryViewMocks.h"
#include "tests/support/ToolRunner.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace sleeve_window
{
// Drives one sleeve window against a real repository, with the mix library mocked. A drop only
// puts the picture in the window; storeSleeve then writes the row and returns its id, which the
// tests compare with the rows sqlite3 finds. getState tells the stages apart: noPicture,
// unstoredPicture, or the id of the stored row.
class SleeveWindow : public RepositoryFixture
{
protected:
    SleeveWindow()
    {
        // A mix is open unless a test says otherwise, so a drop does not have to create one.
        ON_CALL(mixes, getCurrentMixId).WillByDefault(testing::Return(7));
        // The undo manager is a single shared instance, so a change flag left by earlier work
        // would spoil the checks.
        JuceUndoManager::getInstance()->setChanged(false);
    }

    // A picture file made by ImageMagick: `format` is its coder ("PNG", "JPEG"), `name` the file name.
    juce::String makePicture(const std::string& name, const std::string& format, const std::string& size)
    {
        const auto file = juce::File::getSpecialLocation(juce::File::userHomeDirectory).getChildFile(name);
        // The coder prefix before the path decides the format that is written, whatever the
        // capitals in the file name's extension.
        runTool("convert", {"-size", size, "plasma:", format + ":" + file.getFullPathName().toStdString()});
        return file.getFullPathName();
    }

    // currentImageId is the row the mix refers to so far, 0 for none; a new picture replaces that
    // row, and the result is the id the mix would keep from then on.
    juce::int64 dropAndStore(const juce::String& file, juce::int64 currentImageId = 0)
    {
        window.filesDropped(juce::StringArray(file), 10, 10);
        return window.storeSleeve(currentImageId);
    }

    // What identify reads in the picture of miximages row imageId, decoded by the reference decoder.
    std::string storedPictureFormat(juce::int64 imageId)
    {
        const auto home = juce::File::getSpecialLocation(juce::File::userHomeDirectory);
        const auto text = home.getChildFile("stored.txt");
        const auto png = home.getChildFile("stored.bin");
        text.replaceWithText(tool("SELECT data FROM miximages WHERE id=" + std::to_string(imageId) + ";"));
        runTool("python3", {std::string(VANTRELLE_TEST_SOURCE_DIR) + "/libraryviews/panels/juce_base64_reference.py",
                            text.getFullPathName().toStdString(), png.getFullPathName().toStdString()});
        // The name stored.bin gives no hint of a format, so identify has to recognise the picture
        // by its bytes.
        return runTool("identify", {"-format", "%m %wx%h", png.getFullPathName().toStdString()});
    }

    // Over an empty table group_concat yields NULL, which sqlite3 prints as nothing, hence the
    // comparisons with "".
    std::string imageIds() { return tool("SELECT group_concat(id) FROM miximages;"); }

    juce::ScopedJuceInitialiser_GUI gui;
    testing::NiceMock<MockMixLibraryComponent> mixes;
    // Declared last, so the window is destroyed before the mock it points to and before JUCE is
    // shut down. The repository is fetched through a function.
    SequencerInfoWindow window{&mixes, [this] { return repository.get(); }};
};

TEST_F(SleeveWindow, APngOrAJpegInCapitalsIsStoredAsA170By170PngAndMarksTheMixChanged)
{
    // The sizes cover a picture far larger than 170 pixels, one that is not square and one that
    // has to be enlarged.
    for (const auto& [name, format, size] : {std::tuple{"big.png", "PNG", "2000x1500"},
                                             std::tuple{"photo.JPG", "JPEG", "300x200"},
                                             std::tuple{"photo.Jpeg", "JPEG", "40x40"}})
    {
        SCOPED_TRACE(name);
        const auto file = makePicture(name, format, size);
        EXPECT_TRUE(window.isInterestedInFileDrag(juce::StringArray(file)));
        // The drop in the previous round set the flag, so without this reset later rounds would
        // prove nothing.
        JuceUndoManager::getInstance()->setChanged(false);
        window.filesDropped(juce::StringArray(file), 10, 10);
        EXPECT_EQ(window.getState(), SequencerInfoWindow::unstoredPicture);
        EXPECT_TRUE(JuceUndoManager::getInstance()->hasChanged());
        const auto imageId = window.storeSleeve(0);
        ASSERT_GT(imageId, 0);
        EXPECT_EQ(window.getState(), imageId);
        EXPECT_EQ(storedPictureFormat(imageId), "PNG 170x170");
    }
    EXPECT_EQ(imageIds(), "1,2,3") << "storing with mix_image 0 deletes nothing";
}

TEST_F(SleeveWindow, TwoFilesAGifAndAFileThatIsNoPictureAreRefusedAndLeaveTheWindowAsItWas)
{
    const auto png = makePicture("one.png", "PNG", "50x50");
    const auto gif = makePicture("one.gif", "GIF", "50x50");
    // The extension is an accepted one, so only reading the contents can show that this is no
    // picture.
    const auto notPicture = juce::File::getSpecialLocation(juce::File::userHomeDirectory).getChildFile("notes.png");
    notPicture.replaceWithText("these are words, not pixels");
    EXPECT_FALSE(window.isInterestedInFileDrag(juce::StringArray(png, png)));
    EXPECT_FALSE(window.isInterestedInFileDrag(juce::StringArray(gif)));

    // The drops are delivered without asking isInterestedInFileDrag, so filesDropped must refuse
    // them by itself, without touching the state or the change flag.
    for (const auto& files : {juce::StringArray(png, png), juce::StringArray(gif), juce::StringArray(notPicture.getFullPathName())})
    {
        window.filesDropped(files, 10, 10);
        EXPECT_EQ(window.getState(), SequencerInfoWindow::noPicture) << files.joinIntoString(" ");
        EXPECT_FALSE(window.getPicture().isValid());
    }
    EXPECT_FALSE(JuceUndoManager::getInstance()->hasChanged());
    // With no picture and no earlier row there is nothing to write or delete, and the result is 0.
    EXPECT_EQ(window.storeSleeve(0), 0);
    EXPECT_EQ(imageIds(), "");
}

TEST_F(SleeveWindow, ADropWithNoOpenMixCreatesANewMixFirst)
{
    // Replaces the fixture's answer of 7 for exactly one call; a second question about the current
    // mix would fail the test.
    EXPECT_CALL(mixes, getCurrentMixId).WillOnce(testing::Return(-1));
    EXPECT_CALL(mixes, createNewMix).WillOnce(testing::Return(true));
    window.filesDropped(juce::StringArray(makePicture("new.png", "PNG", "80x80")), 10, 10);
    EXPECT_EQ(window.getState(), SequencerInfoWindow::unstoredPicture);
    EXPECT_TRUE(JuceUndoManager::getInstance()->hasChanged());
}

// Follows one mix through three saves, handing each result to the next as the current row, as a
// mix record would. The table holds at most the one row in use after each save.
TEST_F(SleeveWindow, AnUnchangedPictureWritesNothingAReplacedOneSwapsItsRowAndARemovedOneDeletesIt)
{
    const auto first = dropAndStore(makePicture("first.png", "PNG", "60x60"));
    EXPECT_EQ(window.storeSleeve(first), first);
    EXPECT_EQ(imageIds(), std::to_string(first)) << "unchanged";

    // The drop puts the window back to unstoredPicture, so this save inserts a new row and deletes
    // the one passed in.
    const auto second = dropAndStore(makePicture("second.png", "PNG", "90x60"), first);
    EXPECT_NE(second, first);
    EXPECT_EQ(imageIds(), std::to_string(second)) << "replaced";

    window.clearSleeve();
    // An empty window with a current row means the picture was removed: the row is deleted and 0
    // is returned.
    EXPECT_EQ(window.storeSleeve(second), 0);
    EXPECT_EQ(imageIds(), "") << "removed";
}

TEST_F(SleeveWindow, AStoredPictureLoadsBackIntoAnotherWindow)
{
    const auto imageId = dropAndStore(makePicture("kept.png", "PNG", "400x300"));
    // A second window on the same repository has no picture of its own, so what it shows can only
    // come from the row.
    SequencerInfoWindow other{&mixes, [this] { return repository.get(); }};
    other.loadSleeve(imageId);
    EXPECT_EQ(other.getState(), imageId);
    EXPECT_EQ(other.getPicture().getBounds(), juce::Rectangle<int>(0, 0, 170, 170));
    // Id 0 means no sleeve, and loading it must drop the picture shown before.
    other.loadSleeve(0);
    EXPECT_EQ(other.getState(), SequencerInfoWindow::noPicture);
    EXPECT_FALSE(other.getPicture().isValid());
}

// JUCE's own decoder would allocate the declared count before reading a character; the window must
// stay empty for each of these without asking for that memory (the sanitizer build checks it).
TEST_F(SleeveWindow, ARowThatCannotBeReadBackLeavesTheWindowEmpty)
{
    const auto shown = dropAndStore(makePicture("shown.png", "PNG", "60x60"));
    juce::MemoryBlock png;
    ASSERT_TRUE(juce::File(makePicture("body.png", "PNG", "8x8")).loadFileAsData(png));
    // JUCE writes the byte count, a dot and then the characters; cutting off the true count lets
    // false ones be put before a sound body.
    const auto body = png.toBase64Encoding().fromFirstOccurrenceOf(".", false, false);
    const auto notImage = juce::MemoryBlock("not an image at all", 19).toBase64Encoding();
    const juce::int64 missingRow = 999;
    // In turn: a count far beyond the body, a negative one, one that is -1 in 32 bits, a text
    // without a dot, sound encoding of plain words, and "3.ABCD", whose count is right (4
    // characters of 6 bits are 3 bytes) but whose bytes are no picture.
    for (const juce::String& damaged : {"2000000000." + body, "-1." + body, juce::String("4294967295.AAAA"),
                                        juce::String("garbage"), notImage, juce::String("3.ABCD")})
    {
        // A good picture is loaded before each damaged row, so the empty window afterwards is the
        // work of the failed load and not a leftover.
        window.loadSleeve(shown);
        ASSERT_EQ(window.getState(), shown);
        const int imageId = repository->insertMixImage(damaged);
        window.loadSleeve(imageId);
        EXPECT_EQ(window.getState(), SequencerInfoWindow::noPicture) << damaged.substring(0, 20);
        EXPECT_FALSE(window.getPicture().isValid());
    }
    window.loadSleeve(missingRow);
    EXPECT_EQ(window.getState(), SequencerInfoWindow::noPicture);
}

// keyPressed returns false, which tells JUCE that the key was not used and may be offered
// elsewhere; picture and change flag stay as they were.
TEST_F(SleeveWindow, DeleteOrBackspaceWithoutTheFocusDoesNothing)
{
    window.filesDropped(juce::StringArray(makePicture("kept.png", "PNG", "60x60")), 10, 10);
    // The drop itself marks the mix as changed, so the flag is cleared to see whether the keys set
    // it.
    JuceUndoManager::getInstance()->setChanged(false);
    for (const auto& key : {juce::KeyPress(juce::KeyPress::deleteKey), juce::KeyPress(8)})
        EXPECT_FALSE(window.keyPressed(key));
    EXPECT_EQ(window.getState(), SequencerInfoWindow::unstoredPicture);
    EXPECT_FALSE(JuceUndoManager::getInstance()->hasChanged());
}
} // namespace sleeve_window
