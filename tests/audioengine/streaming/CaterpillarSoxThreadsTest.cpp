// Files made by sox, streamed through CaterpillarBuffers from the real plug-in host, judged
// byte for byte against sox's own decode.
#include "StreamingFixtures.h"

#include "tests/audioengine/support/HostDecode.h"
#include "tests/support/FlacFixture.h"
#include "tests/support/ToolRunner.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>

using namespace streaming_test;

namespace
{
// Reads from a buffer as the audio callback does, letting the decoder's replies in between reads.
class Listener
{
public:
    // A null router stands for a synchronous buffer, which has no replies to wait for. buffer and
    // reference are kept by reference and must outlive the listener.
    Listener(CaterpillarBuffer& buffer, const std::vector<float>& reference, ReplyRouter* router)
        : buffer(buffer), reference(reference), router(router)
    {
    }

    // Waits for the requested blocks, then reads count samples and compares them with sox's.
    testing::AssertionResult readMatches(int count)
    {
        if (router != nullptr && !router->drainUntil([&] { return buffer.getPendingRequests() == 0; }))
            return testing::AssertionFailure() << "no reply";
        // Taken before the read, which moves the position on.
        const auto from = std::size_t(buffer.getNextReadPosition());
        juce::AudioSampleBuffer out(2, count);
        buffer.getNextAudioBlock(juce::AudioSourceChannelInfo(out));
        for (std::size_t i = 0; i < std::size_t(count); ++i)
            for (int channel = 0; channel < 2; ++channel)
            {
                // The reference is interleaved: frame 1000, channel 1 is entry 2001. Past its last
                // entry silence is expected.
                const std::size_t at = 2 * (from + i) + std::size_t(channel);
                const float expected = at < reference.size() ? reference[at] : 0.0f;
                const float actual = out.getSample(channel, int(i));
                // Compares bits, not values, so even -0.0 against 0.0 would fail.
                if (std::memcmp(&actual, &expected, sizeof(float)) != 0)
                    return testing::AssertionFailure() << "sample " << from + i << " channel " << channel << " is "
                                                       << actual << ", sox says " << expected;
            }
        return testing::AssertionSuccess();
    }

    testing::AssertionResult playsToTheEnd()
    {
        buffer.setNextReadPosition(0);
        // The last read may run past the end and then checks the silence there too: 132300 frames
        // take 133 reads, the last with 300 frames of sound.
        while (2 * std::size_t(buffer.getNextReadPosition()) < reference.size())
            if (auto result = readMatches(1000); !result)
                return result;
        return testing::AssertionSuccess();
    }

private:
    CaterpillarBuffer& buffer;
    const std::vector<float>& reference;
    ReplyRouter* router;
};

juce::File makeWav16()
{
    const juce::File wav = juce::File::getSpecialLocation(juce::File::userHomeDirectory).getChildFile("noise.wav");
    // -R makes sox's noise the same on each run. If sox fails, the empty File returned below fails
    // the callers' existsAsFile() check.
    const bool made = runToolQuietly("sox", {"-R", "-n", "-r", "44100", "-b", "16", "-c", "2",
                                             wav.getFullPathName().toStdString(), "synth", "3", "whitenoise"});
    return made ? wav : juce::File();
}

juce::File makeFlac24()
{
    return makeFlacFile(juce::File::getSpecialLocation(juce::File::userHomeDirectory), {24, 2, 44100, 3.0, {}});
}

std::vector<float> soxFloats(const juce::File& file)
{
    // Raw 32-bit floats on standard output, without a header, so a stereo file gives two entries
    // per frame and nothing else.
    return referenceFloats("sox", {file.getFullPathName().toStdString(), "-t", "f32", "-"});
}

// Plays the file through, then makes 200 random jumps, every other one to a preloaded cue.
void expectAsynchronousBufferMatchesSox(const juce::File& file)
{
    ASSERT_TRUE(file.existsAsFile());
    const auto reference = soxFloats(file);
    const int frames = int(reference.size() / 2);
    auto* source = openTrack(file);
    ASSERT_NE(source, nullptr);
    auto& pool = CaterpillarBlockManager::getInstance();
    const int inUse = pool.getInUseCount();

    // Declared outside the buffer's scope so that the decoder thread outlives the buffer and can
    // still take its requests and returned blocks.
    DecoderThreadSession session;
    {
        CaterpillarBuffer buffer(nullptr, source, true, true);
        Listener listener(buffer, reference, &session.router);
        EXPECT_TRUE(listener.playsToTheEnd());

        std::mt19937 random(13);
        // Reaches 2000 frames past the end, so that jumps can also land where only silence is
        // expected. The fixed seed repeats the same jumps on each run.
        std::uniform_int_distribution<int> position(0, frames + 2000);
        for (int jump = 0; jump < 200; ++jump)
        {
            const int target = position(random);
            if (jump % 2 == 1)
            {
                buffer.preloadCue(3, target);
                // Waits for the whole preload, so the seek that follows finds its current block in
                // slot 3 instead of asking the decoder for it.
                ASSERT_TRUE(session.router.drainUntil([&] { return buffer.getPendingRequests() == 0; }));
            }
            buffer.setNextReadPosition(target);
            ASSERT_TRUE(listener.readMatches(700)) << "after jump " << jump << " to " << target;
        }
    }
    // Blocks of the destroyed buffer may still be on their way through the rings or wait for a
    // deferred post, so the count is polled rather than checked once.
    EXPECT_TRUE(session.router.drainUntil([&] {
        flushDeferredPosts();
        return pool.getInUseCount() == inUse;
    }));
}

void expectSynchronousBufferMatchesSox(const juce::File& file)
{
    ASSERT_TRUE(file.existsAsFile());
    const auto reference = soxFloats(file);
    auto* source = openTrack(file);
    ASSERT_NE(source, nullptr);
    // No decoder thread runs here: the buffer reads the source itself during the calls, so the
    // listener gets no router.
    CaterpillarBuffer buffer(nullptr, source, false, true);
    EXPECT_TRUE(Listener(buffer, reference, nullptr).playsToTheEnd());
}
} // namespace

TEST(CaterpillarSoxThreads, AsynchronousWav16MatchesSoxAlsoAfterSeeksAndPreloadJumps)
{
    expectAsynchronousBufferMatchesSox(makeWav16());
}

TEST(CaterpillarSoxThreads, AsynchronousFlac24MatchesSoxAlsoAfterSeeksAndPreloadJumps)
{
    expectAsynchronousBufferMatchesSox(makeFlac24());
}

TEST(CaterpillarSox, SynchronousBuffersMatchSox)
{
    expectSynchronousBufferMatchesSox(makeWav16());
    expectSynchronousBufferMatchesSox(makeFlac24());
}
