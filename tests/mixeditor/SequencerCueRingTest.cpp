// Cue preloads from the message thread to the audio thread through the "cuefifo" ring.
#include "tests/mixeditor/support/SequencerFixture.h"
#include "tests/mixmodel/support/MixDocumentSample.h"

#include <gtest/gtest.h>

#include <chrono>
#include <tuple>
#include <vector>


TEST(SequencerCueRing, ThirtyOneRequestsWaitAndTheThirtySecondIsTriedTenTimesThenDropped)
{
    std::vector<std::chrono::milliseconds> pauses;
    // The pause is passed in as a function, so the test records the waits instead of sleeping
    // through ten times 20 ms.
    CuePreloadRing ring([&](std::chrono::milliseconds pause) { pauses.push_back(pause); });
    // An invented address that is not dereferenced here. The ring only carries the pointer.
    auto* clip = reinterpret_cast<AudioClip*>(std::uintptr_t{0x1000});
    for (int request = 0; request < 31; ++request)
        EXPECT_TRUE(ring.queue(clip, request, request % 2)) << request;
    EXPECT_TRUE(pauses.empty());

    bool queued = true;
    // With 31 requests waiting, this one finds no room. It must return false after its tries, not
    // throw and not overwrite a waiting request.
    EXPECT_NO_THROW(queued = ring.queue(clip, 99, 0));
    EXPECT_FALSE(queued);
    EXPECT_EQ(pauses, std::vector<std::chrono::milliseconds>(10, std::chrono::milliseconds(20)));

    CuePreloadRing::PreloadCuePosition taken{};
    for (int request = 0; request < 31; ++request)
    {
        // The requests come out in the order they went in, with their values intact, and the
        // dropped 99 is not among them.
        ASSERT_TRUE(ring.take(taken));
        EXPECT_EQ(std::tie(taken.clip, taken.position, taken.slot), std::make_tuple(clip, request, request % 2));
    }
    EXPECT_FALSE(ring.take(taken));
}

class SequencerCuePreload : public SequencerFixture
{
protected:
    // Every pending request, in order.
    std::vector<std::tuple<AudioClip*, int, int>> pending()
    {
        std::vector<std::tuple<AudioClip*, int, int>> requests;
        CuePreloadRing::PreloadCuePosition taken{};
        // Taking empties the ring, so a second call sees just what was queued since the first. The
        // tuples list the slot before the position, unlike the arguments of queue.
        while (sequencer->cueRing.take(taken))
            requests.emplace_back(taken.clip, taken.slot, taken.position);
        return requests;
    }
};

TEST_F(SequencerCuePreload, AnAddedTrackPreloadsTheStartAndEndOfEachOfItsClips)
{
    auto mix = std::make_unique<MixDocument>("");
    AudioClip& first = addClip(*mix, 1000, 50000, 7);
    // This clip lies between the other two but on track 8, so it must not appear among the
    // requests for track 7.
    addClip(*mix, 60000, 90000, 8);
    AudioClip& second = addClip(*mix, 100000, 180000, 7);
    sequencer->setDocument(std::move(mix));

    sequencer->preloadCues(7, false);
    EXPECT_TRUE(pending().empty());
    sequencer->standIn->trackChanged.emit(7, true);
    // A request carries the position within the clip's event, not the one in the mix, cut to a
    // whole sample. Slot 0 takes the visible start and slot 1 the visible end.
    const auto at = [](AudioClip& clip, double position) { return int(clip.toEventPosition(position)); };
    EXPECT_EQ(pending(), (std::vector<std::tuple<AudioClip*, int, int>>{
                             {&first, 0, at(first, first.getVisibleStart())},
                             {&first, 1, at(first, first.getVisibleEnd())},
                             {&second, 0, at(second, second.getVisibleStart())},
                             {&second, 1, at(second, second.getVisibleEnd())}}));
}

TEST_F(SequencerCuePreload, ARequestForAClipOfAReplacedAndFreedDocumentIsDroppedByTheDrain)
{
    auto mix = std::make_unique<MixDocument>("");
    AudioClip& gone = addClip(*mix, 0, 44100, 7);
    sequencer->setDocument(std::move(mix));
    // Both requests are queued while the clip is alive and are still waiting when its document is
    // replaced.
    sequencer->queueCuePreload(&gone, 0, 0);
    sequencer->queueCuePreload(&gone, 44100, 1);

    auto next = std::make_unique<MixDocument>("");
    AudioClip& kept = addClip(*next, 0, 44100, 8); // its track is not open: nothing to preload
    sequencer->setDocument(std::move(next));
    // From here on the old clip serves as an address to look up and nothing else.
    EXPECT_FALSE(sequencer->hasClip(&gone));
    EXPECT_TRUE(sequencer->hasClip(&kept));
    sequencer->queueCuePreload(&kept, 0, 0);

    // The drain takes all three requests. The first two fail the lookup among the current clips
    // and are dropped. The third names a live clip, but its track is not open, so the ring ends up
    // empty.
    sequencer->drainCueFifo(); // never reaches the freed clip (the address sanitizer run would tell)
    EXPECT_TRUE(pending().empty());
}
