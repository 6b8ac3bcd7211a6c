/*
 * Archives are unpacked into the home directory while the reported progress values are collected.
 * One test builds a real package with the zip tool and compares each unpacked file with its
 * original; the other starts from a missing package and expects failure, no target and no reports.
 */
#include "foundation/dialogs/ZipFileProgressHolder.h"
#include "tests/support/ToolRunner.h"

#include <gtest/gtest.h>

namespace
{
juce::File zipHome()
{
    return juce::File::getSpecialLocation(juce::File::userHomeDirectory);
}
} // namespace

TEST(ZipFileProgressHolder, UnpacksEveryEntryEqualToItsOriginalWithRisingProgress)
{
    const auto source = zipHome().getChildFile("originals");
    // Creates "originals" as well, as the parent of this directory.
    source.getChildFile("firmware").createDirectory();
    source.getChildFile("a.txt").replaceWithText("first");
    // 50,000 bytes in a subdirectory, so one entry is much larger than its neighbours and needs a
    // directory made for it.
    source.getChildFile("firmware/b.bin").replaceWithText(juce::String::repeatedString("0123456789", 5000));
    source.getChildFile("c.txt").replaceWithText("third");
    const auto zip = zipHome().getChildFile("package.zip");
    // Changes into the source directory first, so the entries carry relative names such as
    // "firmware/b.bin" and land directly below the target.
    runTool("sh", {"-c", "cd '" + source.getFullPathName().toStdString() + "' && zip -q -r '"
                             + zip.getFullPathName().toStdString() + "' a.txt firmware/b.bin c.txt"});

    ZipFileProgressHolder holder;
    std::vector<double> values;
    // Connected before unpacking starts, so that no report is missed.
    holder.progress.connect([&](double value) { values.push_back(value); });
    const auto target = zipHome().getChildFile("unpacked");
    ASSERT_TRUE(holder.uncompressTo(zip, target, true).wasOk());

    for (const auto* name : {"a.txt", "firmware/b.bin", "c.txt"})
        EXPECT_NO_THROW(runTool("cmp", {source.getChildFile(name).getFullPathName().toStdString(),
                                        target.getChildFile(name).getFullPathName().toStdString()}))
            << name;
    ASSERT_FALSE(values.empty());
    EXPECT_TRUE(std::is_sorted(values.begin(), values.end()));
    // The last report must be exactly 1.0, not merely close to it.
    EXPECT_EQ(values.back(), 1.0);
}

TEST(ZipFileProgressHolder, WithoutAZipFileNothingIsUnpacked)
{
    ZipFileProgressHolder holder;
    int reports = 0;
    holder.progress.connect([&](double) { ++reports; });
    const auto target = zipHome().getChildFile("untouched");
    EXPECT_TRUE(holder.uncompressTo(zipHome().getChildFile("missing.zip"), target, true).failed());
    // The target directory must not even be created when the package cannot be read.
    EXPECT_FALSE(target.exists());
    EXPECT_EQ(reports, 0);
}
