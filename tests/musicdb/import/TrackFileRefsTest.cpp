/*
 * Checks the lookups that turn a track id or a global id into a file reference, and the mapping
 * from a file's extension to a format name. The reference tests add tracks to a repository and
 * look them up through free functions that take no repository argument. The format tests need no
 * database; one of them makes several threads ask at once.
 */
#include "foundation/files/CacheFiles.h"
#include "musicdb/import/FormatNames.h"
#include "musicdb/import/TrackFileRefs.h"
#include "tests/musicdb/support/RepositoryFixture.h"

#include <gmock/gmock.h>

#include <latch>
#include <thread>

using testing::ElementsAre;
using testing::Field;

namespace
{
class TrackFileRefsTest : public CurrentRepositoryFixture
{
protected:
    // Returns the new row's id. The global id is set before the insert and need not be unique, so
    // a test can give two tracks the same one.
    juce::int64 addWithGlobalId(const juce::String& title, const juce::String& globalId)
    {
        auto track = makeTrack(title);
        track.global_id = globalId;
        return addTrack(track);
    }
};
} // namespace

TEST_F(TrackFileRefsTest, ALiveTrackGivesItsLocationAndAnalysisCachePathAndADeletedOneLeavesTheRefUntouched)
{
    const auto live = addWithGlobalId("Live", "0123456789abcdef0123456789abcdef");
    const auto deleted = addWithGlobalId("Gone", "fedcba9876543210fedcba9876543210");
    {
        // deleteTrack takes the write lock as an argument. The block releases it before the
        // lookups below.
        MusicRepository::WriteLock lock(*repository);
        repository->deleteTrack(lock, deleted);
    }

    TrackFileRef ref;
    ASSERT_TRUE(getTrackFileRef(live, ref));
    EXPECT_EQ(ref.trackId, live);
    EXPECT_EQ(ref.globalId, "0123456789abcdef0123456789abcdef");
    EXPECT_EQ(ref.audioFile, "/music/Live.mp3");
    EXPECT_EQ(ref.cacheFile, getCacheFilePath(0, "/music/Live.mp3", 0));
    EXPECT_TRUE(ref.cacheFile.endsWith(".str"));

    // The copy holds the live track's values, so the comparisons show that a failed lookup writes
    // nothing into its output argument.
    const TrackFileRef before = ref;
    EXPECT_FALSE(getTrackFileRef(deleted, ref));
    EXPECT_EQ(ref.trackId, before.trackId);
    EXPECT_EQ(ref.audioFile, before.audioFile);
    EXPECT_EQ(ref.cacheFile, before.cacheFile);
}

TEST_F(TrackFileRefsTest, EveryTrackWithTheGlobalIdIsListedWithoutACachePath)
{
    const auto first = addWithGlobalId("First", "aaaa");
    addWithGlobalId("Other", "bbbb");
    const auto second = addWithGlobalId("Second", "aaaa");
    // ElementsAre checks order and count too: both "aaaa" tracks in the order they were added, and
    // no "bbbb" track.
    EXPECT_THAT(findTracksByGlobalId("aaaa"),
                ElementsAre(AllOf(Field(&TrackFileRef::trackId, first), Field(&TrackFileRef::audioFile, "/music/First.mp3"),
                                  Field(&TrackFileRef::cacheFile, "")),
                            AllOf(Field(&TrackFileRef::trackId, second), Field(&TrackFileRef::globalId, "aaaa"))));
    EXPECT_TRUE(findTracksByGlobalId("cccc").empty());
}

TEST(FormatNames, TheContainerClaimingTheExtensionNamesTheFormatInAnyLetterCase)
{
    // An unclaimed extension or none gives an empty name. In "/m.mp3/noext" the dot belongs to the
    // folder, so it must not count as an extension.
    const std::pair<const char*, const char*> cases[] = {
        {"/m/a.mp3", "MP3"}, {"/m/b.MP3", "MP3"}, {"/m/c.flac", "FLAC"}, {"/m/d.ogg", "OGG"},
        {"/m/e.wav", "WAV"}, {"/m/f.aif", "AIFF"}, {"/m/g.m4a", "MPEG-4"}, {"/m/h.txt", ""}, {"/m.mp3/noext", ""}};
    for (const auto& [path, format] : cases)
        EXPECT_EQ(getFormatNameForFile(path), format) << path;
}

TEST(FormatNamesThreads, EightThreadsAskingAtOnceShareOneMap)
{
    constexpr int threadCount = 8;
    // Holds each thread until all eight have arrived, so that the first calls overlap as far as
    // possible.
    std::latch start(threadCount);
    // Sized before the threads start: each thread writes only its own element, so the vectors need
    // no lock.
    std::vector<const void*> maps(threadCount);
    std::vector<juce::String> names(threadCount);
    std::vector<std::thread> threads;
    for (int i = 0; i < threadCount; ++i)
        threads.emplace_back([&, i] {
            start.arrive_and_wait();
            names[size_t(i)] = getFormatNameForFile("/music/track.Flac");
            maps[size_t(i)] = &getFormatNameMap();
        });
    for (auto& thread : threads)
        thread.join();
    for (int i = 0; i < threadCount; ++i)
    {
        EXPECT_EQ(names[size_t(i)], "FLAC");
        // Equal addresses mean that no thread was given a map of its own.
        EXPECT_EQ(maps[size_t(i)], maps[0]);
    }
}
