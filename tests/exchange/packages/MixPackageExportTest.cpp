// Mix packages written from the computer library and judged by cmp and xmllint.
#include "exchange/helpers/MixTracks.h"
#include "exchange/packages/MixPackageExport.h"
#include "tests/exchange/packages/MixPackageFixture.h"

#include <regex>

namespace
{
class MixPackageExport : public MixPackageFixture
{
protected:
    juce::File flac, mp3;
    juce::int64 mixId = -1;

    // A stored mix of three clips over two tracks, the FLAC one used twice, selected in the mix view.
    MixPackageExport()
    {
        // The sources go to HOME/music, apart from the package folder, so listing that folder
        // finds exported files alone.
        flac = soxTrack("first.flac", 440);
        mp3 = soxTrack("second.mp3", 660);
        const auto flacId = addTrack(flac), mp3Id = addTrack(mp3);
        mixId = storeMixDocument(computerLibrary(), *mixOf({flacId, mp3Id, flacId}, "Three clips"), "Three clips");
        // The export learns which mix to write from this mocked view, so a test can take the
        // selection away by returning -1.
        ON_CALL(library.mixes, getSelectedMixId).WillByDefault(testing::Return(mixId));
        homeFile("package").createDirectory();
    }

    // Exports the selected mix to the chosen file; the package's files by name.
    juce::Array<juce::File> exportTo(const juce::String& chosenName, bool obfuscate)
    {
        // The answer has to be in place before the export opens its chooser; with none there, the
        // chooser counts as cancelled.
        boxes.answers = {homeFile("package").getChildFile(chosenName)};
        exportCurrentMix(obfuscate);
        auto files = homeFile("package").findChildFiles(juce::File::findFiles, false, "*");
        // findChildFiles promises no order, so the list is sorted to make results repeatable.
        files.sort();
        return files;
    }

    // The copies (every file but the document), each checked against its source with cmp.
    std::vector<juce::String> checkCopies(const juce::Array<juce::File>& files, const juce::String& documentName)
    {
        std::vector<juce::String> copies;
        int flacCopies = 0;
        for (const auto& file : files)
        {
            // documentName is the name as written, such as "mymix.vrk" for a chosen "mymix". Given
            // the chosen name, the document itself would be taken for a copy and fail the pattern
            // below.
            if (file.getFileName() == documentName)
                continue;
            copies.push_back(file.getFileName());
            // The part after the last slash must be 32 lowercase hex digits and the source's
            // extension, so the original track name does not appear in it.
            EXPECT_TRUE(std::regex_match(pathOf(file).substr(pathOf(file).rfind('/') + 1),
                                         std::regex("^[0-9a-f]{32}\\.(flac|mp3)$")))
                << file.getFileName();
            const bool isFlac = file.hasFileExtension("flac");
            flacCopies += isFlac ? 1 : 0;
            // The extension is enough to find the source, because the mix uses one FLAC and one
            // MP3 track.
            EXPECT_TRUE(runToolQuietly("cmp", {pathOf(isFlac ? flac : mp3), pathOf(file)})) << file.getFileName();
        }
        // Copies are made per clip, not per track: the clips FLAC, MP3, FLAC give three files, two
        // of them FLAC.
        EXPECT_EQ(copies.size(), 3u);
        EXPECT_EQ(flacCopies, 2) << "the track used twice has two copies";
        return copies;
    }

    // The file paths of the document's clips, in clip order.
    static std::vector<juce::String> clipPaths(MixDocument& document)
    {
        std::vector<juce::String> paths;
        for (auto* clip : collectAudioClips(document))
            paths.push_back(clip->getFilePath());
        return paths;
    }
};

TEST_F(MixPackageExport, APlainPackageHoldsAReadableDocumentNamingOneCopyPerClip)
{
    const auto files = exportTo("mymix", false);
    const juce::File document = homeFile("package/mymix.vrk");
    ASSERT_TRUE(document.existsAsFile()) << "a name without extension gets .vrk";
    EXPECT_EQ(boxes.shown.at(0).title, "Export Mix");
    EXPECT_TRUE(boxes.shown.at(0).warnAboutOverwriting);
    auto copies = checkCopies(files, "mymix.vrk");

    // With --noout xmllint prints no document and succeeds when the XML is well formed.
    EXPECT_TRUE(runToolQuietly("xmllint", {"--noout", pathOf(document)}));
    MixDocument loaded({});
    // The load returns its error as text, so an empty string means success. Asserting it stops the
    // test before it looks at the clips of a failed load.
    ASSERT_EQ(loaded.loadFromXmlFile(document.getFullPathName(), true), "");
    auto paths = clipPaths(loaded);
    // Clip order and folder order are unrelated, so both lists are sorted. Equality then proves a
    // one-to-one match, with no copy shared or left over.
    std::sort(paths.begin(), paths.end());
    std::sort(copies.begin(), copies.end());
    EXPECT_EQ(paths, copies) << "each clip names its own copy, without folder";
}

TEST_F(MixPackageExport, ANameWithAnExtensionKeepsIt)
{
    exportTo("mymix.xml", false);
    EXPECT_TRUE(homeFile("package/mymix.xml").existsAsFile());
    EXPECT_FALSE(homeFile("package/mymix.xml.vrk").exists());
}

TEST_F(MixPackageExport, AnObfuscatedPackageIsNotXmlAndLoadsBackFromItsFileForm)
{
    const auto files = exportTo("sample", true);
    const juce::File document = homeFile("package/sample.vrk");
    checkCopies(files, "sample.vrk");
    EXPECT_FALSE(runToolQuietly("xmllint", {"--noout", pathOf(document)}));
    MixDocument loaded({});
    // This form is read by loadFromFile(), where the plain package above goes through
    // loadFromXmlFile().
    ASSERT_EQ(loaded.loadFromFile(document.getFullPathName()), "");
    // The clips hold bare file names, which mean something only relative to the package folder.
    for (const auto& path : clipPaths(loaded))
        EXPECT_TRUE(homeFile("package").getChildFile(path).existsAsFile()) << path;
}

TEST_F(MixPackageExport, NothingIsWrittenWhenTheChooserIsCancelledOrNoMixIsSelected)
{
    exportCurrentMix(false); // the chooser answers with no file
    // A later ON_CALL takes precedence over the constructor's, so from here on the view reports no
    // selection.
    ON_CALL(library.mixes, getSelectedMixId).WillByDefault(testing::Return(-1));
    // An answer is ready this time, so if nothing is written the reason is the missing selection
    // and not a cancelled chooser.
    boxes.answers = {homeFile("package/unselected")};
    exportCurrentMix(false);
    EXPECT_EQ(homeFile("package").getNumberOfChildFiles(juce::File::findFiles), 0);
    // The one recorded box belongs to the first call.
    EXPECT_EQ(boxes.shown.size(), 1u) << "without a selected mix nobody is asked";
}
} // namespace
