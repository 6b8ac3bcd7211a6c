#include "foundation/files/FolderCreation.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

// Threads that create the same nested folder at once all see it made: losing the race to another
// creator is no failure (the analysers write their cache files into shared folders this way).
TEST(FolderCreationThreads, EveryRacingCreatorSucceeds)
{
    const auto home = juce::File::getSpecialLocation(juce::File::userHomeDirectory);
    for (int round = 0; round < 50; ++round)
    {
        const auto root = home.getChildFile("race" + juce::String(round));
        const auto folder = root.getChildFile("a/b/c");
        std::atomic<bool> go{false};
        std::atomic<int> failures{0};
        std::vector<std::thread> creators;
        for (int n = 0; n < 8; ++n)
            creators.emplace_back([&] {
                while (!go.load())
                    std::this_thread::yield();
                if (!createFolderTree(folder))
                    ++failures;
            });
        go.store(true);
        for (auto& creator : creators)
            creator.join();
        ASSERT_EQ(failures.load(), 0) << "round " << round;
        ASSERT_TRUE(folder.isDirectory());
    }
}

TEST(FolderCreationThreads, AFileInThePathIsAFailure)
{
    const auto blocker = juce::File::getSpecialLocation(juce::File::userHomeDirectory).getChildFile("plain");
    ASSERT_TRUE(blocker.replaceWithText("x"));
    EXPECT_FALSE(createFolderTree(blocker));
    EXPECT_FALSE(createFolderTree(blocker.getChildFile("below")));
}
