/*
 * Runs loads of peak files against each other and against the writer on real threads. The first
 * test lets three threads use one cached object while its file appears, the second loads new
 * objects while the file is rewritten, and the third follows the cache's change signal from a
 * writing thread to the message thread. Threads are joined before the final peaks are compared, so
 * those checks see a settled state.
 */
#include "analysis/store/PeakDataCache.h"
#include "analysis/store/PeakFileWriter.h"
#include "tests/analysis/PeakFixtures.h"

#include <gtest/gtest.h>

#include <juce_events/juce_events.h>

#include <atomic>
#include <filesystem>
#include <thread>

using namespace peakfixtures;

namespace
{
constexpr int audioSamples = 128 * 64;

// Neighbouring bytes differ by 3 and each offset gives a different ramp, so shifted, mixed or
// outdated peaks show up. With offset 1, group 1 holds 4.
std::vector<std::uint8_t> rampOfPeaks(int offset)
{
    std::vector<std::uint8_t> peaks(audioSamples / 128);
    for (std::size_t i = 0; i < peaks.size(); ++i)
        peaks[i] = static_cast<std::uint8_t>((i * 3 + static_cast<std::size_t>(offset)) % 256);
    return peaks;
}

// The ASSERTs only leave this helper; the calling test goes on after a failure.
void expectPeaks(const PeakData& data, const std::vector<std::uint8_t>& peaks)
{
    ASSERT_TRUE(data.isLoaded());
    for (std::size_t i = 0; i < peaks.size(); ++i)
        ASSERT_DOUBLE_EQ(data.getAveragePeak(128.0 * static_cast<double>(i), 128), peaks[i] / 256.0) << i;
}
} // namespace

// The cache loads an entry on one thread while a waveform reader loads the same
// object directly on another, and a third draws from it: the bytes arrive once
// and whole.
TEST(PeakStoreThreads, ConcurrentLoadsOfOneObjectFillItOnce)
{
    const auto audio = makeWav("raced.wav", audioSamples);
    const auto peaks = rampOfPeaks(1);
    for (std::int64_t key = 2820; key < 2830; ++key)
    {
        // The round before left its file behind. With it in place the new key's object would load
        // at once and there would be no race.
        std::filesystem::remove(peakFileOf(audio));
        PeakData* data = PeakDataCache::getInstance()->getPeakData(key, audio);
        ASSERT_FALSE(data->isLoaded());
        std::atomic<bool> wrongPeak{false};
        std::thread throughCache(
            [&]
            {
                while (!PeakDataCache::getInstance()->getPeakData(key, audio)->isLoaded())
                    std::this_thread::yield();
            });
        std::thread direct(
            [&]
            {
                while (!data->load())
                    std::this_thread::yield();
            });
        // Draws without waiting for the load. Until the bytes are in, the average must be 0, and
        // afterwards exactly 4 / 256; anything else means that bytes were seen half filled.
        std::thread drawing(
            [&]
            {
                while (!data->isLoaded())
                {
                    const double average = data->getAveragePeak(128.0, 128);
                    if (average != 0.0 && average != peaks[1] / 256.0)
                        wrongPeak = true;
                }
            });
        // Written under another name and then renamed, so the polling threads find either no file
        // or a whole one. Written in place, a half-finished file could be refused and deleted by a
        // load.
        writeRawPeakFile(peakFileOf(audio) + ".part", 1, static_cast<int>(peaks.size()), peaks);
        std::filesystem::rename(peakFileOf(audio) + ".part", peakFileOf(audio));
        throughCache.join();
        direct.join();
        drawing.join();
        EXPECT_FALSE(wrongPeak);
        expectPeaks(*data, peaks);
    }
}

// Loads running while the analysis rewrites the peak file always find a whole
// file.
TEST(PeakStoreThreads, LoadsDuringRewritesNeverSeePartOfAFile)
{
    const auto audio = makeWav("rewritten-often.wav", audioSamples);
    ASSERT_TRUE(writePeakFile(2831, audio, rampOfPeaks(0)));
    std::atomic<bool> writing{true};
    std::atomic<int> failedLoads{0};
    std::atomic<int> loads{0};
    std::thread loader(
        [&]
        {
            while (writing)
            {
                // A new object each time, so every pass reads the file from disk.
                PeakData data(peakFileOf(audio), audio);
                ++loads;
                if (!data.isLoaded())
                    ++failedLoads;
            }
        });
    for (int round = 1; round <= 200; ++round)
        ASSERT_TRUE(writePeakFile(2831, audio, rampOfPeaks(round)));
    writing = false;
    loader.join();
    // Without a single load, zero failures would prove nothing.
    EXPECT_GT(loads, 0);
    EXPECT_EQ(failedLoads, 0);
    expectPeaks(PeakData(peakFileOf(audio), audio), rampOfPeaks(200));
}

// Reloads come from analyser threads; the views hear of them on the message
// thread.
TEST(PeakStoreThreads, ChangeSignalComesOnTheMessageThread)
{
    // Makes this thread the message thread, which the dispatch loop below needs.
    juce::ScopedJuceInitialiser_GUI juce;
    const auto audio = makeWav("announced.wav", audioSamples);
    auto& cache = *PeakDataCache::getInstance();
    cache.getPeakData(2832, audio);
    std::atomic<bool> onMessageThread{false};
    int emissions = 0;
    auto connection = cache.changed().connect(
        [&]
        {
            ++emissions;
            onMessageThread = juce::MessageManager::getInstance()->isThisTheMessageThread();
            // Ends the loop at the first signal; the 5000 ms below are only the limit for a signal
            // that doesn't come.
            juce::MessageManager::getInstance()->stopDispatchLoop();
        });
    std::thread analyser([&] { writePeakFile(2832, audio, rampOfPeaks(5)); });
    // The writer is finished before the loop starts, so a signal delivered on the message thread
    // has to wait in its queue until then.
    analyser.join();
    juce::MessageManager::getInstance()->runDispatchLoopUntil(5000);
    // The callback refers to locals of this test, while the cache lives on after it.
    connection.disconnect();
    EXPECT_EQ(emissions, 1);
    EXPECT_TRUE(onMessageThread);
    expectPeaks(*cache.getPeakData(2832, audio), rampOfPeaks(5));
}
