#include "libraryviews/tracks/DeviceTrackCopy.h"
#include "tests/libraryviews/support/TrackViewFixture.h"
#include "tests/musicdb/support/RepositoryFixture.h"
#include "tests/support/RecordingMessageBoxes.h"

#include <gtest/gtest.h>

namespace
{
// The device holder's copy as the device view starts it: answers a fixed result.
class StandInTrackCopy : public IDeviceTrackCopy
{
public:
    int copyTracksToDevice(const std::vector<juce::int64>& trackIds) override
    {
        // Each call adds one list, so a test sees both the ids and how often the view asked for a
        // copy.
        copied.push_back(trackIds);
        return result;
    }
    // The view reads these counts for its message texts when files were unsupported or missing.
    int getUnsupportedFileCount() override { return unsupported; }
    int getMissingFileCount() override { return missing; }

    int result = 0, unsupported = 0, missing = 0;
    std::vector<std::vector<juce::int64>> copied;
};

class DeviceTrackLibrary : public RepositoryFixture, public TrackViewParts
{
protected:
    static juce::DragAndDropTarget::SourceDetails details(const juce::String& description)
    {
        return {description, nullptr, {}};
    }
};

TEST_F(DeviceTrackLibrary, RefusesDroppedFilesAndFolders)
{
    auto view = makeDeviceView(*repository);
    const auto folder = juce::File::getSpecialLocation(juce::File::userHomeDirectory).getChildFile("songs");
    // The file is really created, so the refusal below is not owed to a missing path.
    folder.getChildFile("a.mp3").create();
    EXPECT_FALSE(view->isInterestedInFileDrag({folder.getFullPathName()}));
    EXPECT_FALSE(view->isInterestedInFileDrag({folder.getChildFile("a.mp3").getFullPathName()}));
}

TEST_F(DeviceTrackLibrary, AcceptsOnlyDescriptionsFromTheComputer)
{
    auto view = makeDeviceView(*repository);
    EXPECT_TRUE(view->isInterestedInDragSource(details("<tracks source=\"computer\"><track localID=\"3\"/></tracks>")));
    EXPECT_TRUE(view->isInterestedInDragSource(details("<mixs source=\"computer\"><mix localID=\"3\"/></mixs>")));
    EXPECT_FALSE(view->isInterestedInDragSource(details("<tracks source=\"device\"><track localID=\"3\"/></tracks>")));
    // The computer's view has other rules: from a device it takes cases but not tracks, and it
    // refuses mixes of its own source.
    auto computer = makeComputerView(*repository);
    EXPECT_TRUE(computer->isInterestedInDragSource(details("<cases source=\"device\"><case localID=\"1\"/></cases>")));
    EXPECT_FALSE(computer->isInterestedInDragSource(details("<tracks source=\"device\"><track localID=\"1\"/></tracks>")));
    EXPECT_FALSE(computer->isInterestedInDragSource(details("<mixs source=\"computer\"><mix localID=\"1\"/></mixs>")));
}

TEST_F(DeviceTrackLibrary, EachCopyResultGivesItsBox)
{
    struct Case
    {
        int result, unsupported, missing;
        const char* title;
        const char* message;
    };
    // The result is a set of bits. 0x30 holds both 0x10 and 0x20, and the unsupported files win:
    // the box names 3 files and leaves out the 2 missing ones. A count of 1 picks the single text
    // and a larger one the multi text, with the number in front. Results 0 and 2 show nothing.
    const Case cases[] = {
        {64, 0, 0, "tracks_size_to_big_title", "tracks_size_to_big_message"},
        {8, 0, 0, "tracks_exist_on_device_title", "tracks_exist_on_device_message"},
        {1, 0, 0, "cant_copy_unanalysed_tracks_title", "cant_copy_unanalysed_tracks_message"},
        {0x10, 1, 0, "copy_file_type_not_supported_title", "1single_copy_file_type_not_supported_text"},
        {0x30, 3, 2, "copy_file_type_not_supported_title", "3multi_copy_file_type_not_supported_text"},
        {0x20, 0, 1, "copy_file_not_found_title", "1single_copy_file_not_found_text"},
        {0x20, 0, 4, "copy_file_not_found_title", "4multi_copy_file_not_found_text"},
        {0, 0, 0, nullptr, nullptr},
        {2, 0, 0, nullptr, nullptr},
    };
    const auto ids = addTracks(2);
    auto view = makeDeviceView(*repository);
    StandInTrackCopy copy;
    view->setTrackCopy(&copy);
    const auto description = "<tracks source=\"computer\"><track localID=\"" + juce::String(ids[0]) +
                             "\"/><track localID=\"" + juce::String(ids[1]) + "\"/></tracks>";
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.result);
        // A new recorder for each case keeps the boxes of earlier cases out of the count.
        RecordingMessageBoxes boxes;
        // Assigning a fresh value clears the recorded calls but keeps the object's address, so the
        // pointer given to the view stays good.
        copy = {};
        copy.result = c.result;
        copy.unsupported = c.unsupported;
        copy.missing = c.missing;
        view->itemDropped(details(description));
        // Both tracks must arrive in a single call, in the order of the description.
        ASSERT_EQ(copy.copied.size(), 1u);
        EXPECT_EQ(copy.copied.front(), ids);
        if (c.title == nullptr)
        {
            EXPECT_TRUE(boxes.shown.empty());
            continue;
        }
        ASSERT_EQ(boxes.shown.size(), 1u);
        EXPECT_EQ(boxes.shown.front().title, c.title);
        EXPECT_EQ(boxes.shown.front().message, c.message);
        EXPECT_EQ(boxes.shown.front().icon, MessageBoxIcon::warning);
    }
}

TEST_F(DeviceTrackLibrary, MixAndCaseDescriptionsGoToTheFrame)
{
    auto view = makeDeviceView(*repository);
    juce::StringArray handed;
    view->setFrameDropHandler([&](const juce::String& description) { handed.add(description); });
    const juce::String mixes = "<mixs source=\"computer\"><mix localID=\"3\"/></mixs>";
    view->itemDropped(details(mixes));
    // The handler gets the whole text exactly once, not a list of ids.
    EXPECT_EQ(handed, juce::StringArray(mixes));
}
} // namespace
