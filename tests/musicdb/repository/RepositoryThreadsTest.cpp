/*
 * Runs one writer against seven readers on a repository whose cache is far smaller than its
 * library, then compares the file with what the writer meant to leave there. The writer returns
 * the last title given to each id, while the readers loop on an atomic flag that is cleared once
 * the writer is done. The id list is filled before the threads start and not changed afterwards,
 * so they share it without a lock.
 */
#include "musicdb/records/TrackColumns.h"
#include "tests/musicdb/support/RepositoryFixture.h"

#include <sqlite3.h>

#include <atomic>
#include <random>
#include <thread>

namespace
{
constexpr int trackCount = 300;
constexpr int writes = 600;
constexpr int readers = 7;

// A small cache so that readers and the writer evict all the time.
class RepositoryThreads : public RepositoryFixture
{
protected:
    RepositoryThreads() : RepositoryFixture(40)
    {
        // Hundreds of commits: waiting for the disk on each would only slow the test down.
        sqlite3_exec(repository->getDatabase().getConnection(), "PRAGMA synchronous = OFF;", nullptr, nullptr, nullptr);
        ids = addTracks(trackCount);
    }

    // The writer renames tracks, adds some and flushes now and then; returns the expected titles.
    std::map<juce::int64, juce::String> write()
    {
        std::map<juce::int64, juce::String> titles;
        for (int i = 0; i < trackCount; ++i)
            titles[ids[size_t(i)]] = "Track " + juce::String(i + 1);
        for (int i = 0; i < writes; ++i)
        {
            // 7 and 300 share no factor, so the 600 writes visit every track twice: i = 43 gives
            // 301 % 300 = 1, and i = 343 gives 1 again. The second visit decides the expected
            // title.
            const auto id = ids[size_t(i * 7 % trackCount)];
            const juce::String title = "Write " + juce::String(i);
            {
                MusicRepository::WriteLock lock(*repository);
                repository->updateTrack(lock, id, makeTrack(title), trackColumnBit(TrackColumn::title), true);
            }
            titles[id] = title;
            if (i % 100 == 99)
            {
                const juce::String added = "Added " + juce::String(i);
                titles[addTrack(makeTrack(added))] = added;
                repository->flush();
            }
        }
        return titles;
    }

    void read(int seed, const std::atomic<bool>& writing)
    {
        std::mt19937 random{unsigned(seed)};
        TrackFilter house;
        house.genres.add("House");
        while (writing)
        {
            MusicRepository::ReadLock lock(*repository);
            const auto id = ids[random() % trackCount];
            const auto track = repository->getTrack(lock, id, random() % 4 == 0);
            ASSERT_NE(track, nullptr);
            // Titles starting with "Added" cannot turn up here: the writer puts those ids into its
            // map, not into ids.
            EXPECT_TRUE(track->title.startsWith("Track") || track->title.startsWith("Write"));
            std::map<juce::int64, std::shared_ptr<tl::TrackMd>> page{{ids[random() % trackCount], nullptr},
                                                                     {ids[random() % trackCount], nullptr}};
            repository->loadTracks(lock, page);
            TrackQuery query;
            query.filter = &house;
            // A lower bound, because the writer may have added up to six House tracks by now.
            EXPECT_GE(repository->queryTrackIds(query).size(), size_t(trackCount));
            EXPECT_GE(repository->getTrackCount(), trackCount);
        }
    }

    std::vector<juce::int64> ids;
};
} // namespace

TEST_F(RepositoryThreads, EveryWriteOfOneWriterAmongSevenReadersReachesTheFile)
{
    std::atomic<bool> writing{true};
    std::vector<std::thread> threads;
    for (int i = 0; i < readers; ++i)
        threads.emplace_back([&, i] { read(i, writing); });
    const auto titles = write();
    // Must come before the joins, since this flag is what ends the readers' loops.
    writing = false;
    for (auto& thread : threads)
        thread.join();
    repository->flush();

    std::string expected;
    // The map iterates by ascending id, which matches the ORDER BY in the query below.
    for (const auto& [id, title] : titles)
        expected += (expected.empty() ? "" : "\n") + std::to_string(id) + "|" + title.toStdString();
    EXPECT_EQ(tool("SELECT track_id, title FROM tracks ORDER BY track_id;"), expected);
}
