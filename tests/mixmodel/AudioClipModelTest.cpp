/*
 * Checks the state a clip holds before any audio is loaded: its defaults, the lengths and session
 * ids it passes on to its volume envelope and child processes, the change events it sends, and how
 * its context stores text. No file is opened and nothing is rendered, so results are read back
 * straight after the setters.
 */
#include "audioengine/graph/TypeCode.h"
#include "audioengine/processes/VolumeAudioProcess.h"
#include "mixmodel/automation/AutomatedAudioProcess.h"
#include "mixmodel/tools/LoopAudioProcess.h"
#include "tests/mixmodel/support/ClipForms.h"

#include <gtest/gtest.h>

#include <cstring>

class AudioClipModel : public ::testing::Test
{
protected:
    AudioClipModel() { makeTestThreadTheMessageThread(); }

    AudioClip clip;
};

TEST_F(AudioClipModel, NewClipIsASizeLimitedTrackWithItsVolumeEnvelope)
{
    EXPECT_EQ(clip.getTypeName(), "Track");
    EXPECT_STREQ(clip.getName(), "AudioClip");
    EXPECT_EQ(clip.getTypeCode(), vexolin::audioengine::typeCode("xacl"));
    EXPECT_TRUE(clip.isSizeLimited());
    EXPECT_FALSE(clip.needsInput());
    EXPECT_EQ(clip.getBpm(), 120.0);
    EXPECT_EQ(clip.getChannel(), -1);
    EXPECT_EQ(clip.getLocalContext().getLibraryId(), -1);
    EXPECT_TRUE(clip.isTransposeMode());
    EXPECT_EQ(clip.getRelleAudioSource(), nullptr);
    EXPECT_EQ(clip.getSourceLength(), 0.0);

    vexolin::audioengine::AudioProcess* volume = nullptr;
    // Asserted because the pointer stays null if the lookup fails, and the next lines use it.
    ASSERT_TRUE(clip.getVolumeAutomation()->getProcess(0, &volume));
    EXPECT_STREQ(volume->getName(), "Volume");
    EXPECT_FALSE(volume->isBypassed());
    EXPECT_STREQ(clip.getVolumeAutomation()->getName(), "noname");
    juce::String text;
    // The name Volume belongs to the envelope at index 2 and to the process; the automation that
    // holds them keeps "noname".
    EXPECT_EQ(clip.getEnvelope(2)->getName(text), "Volume");

    // The position and the three indexes start at values other than the expected ones, so a call
    // that did not write them would fail.
    double position = 9.0, speed = 0.0;
    int previous = 0, next = 0, index = 0;
    float tempo = 1.0f;
    clip.getPlayStatus(&position, &previous, &next, &index, &tempo, &speed);
    EXPECT_EQ(position, 0.0);
    EXPECT_EQ(previous, -1);
    EXPECT_EQ(next, -1);
    EXPECT_EQ(index, -1);
}

TEST_F(AudioClipModel, LengthsReachTheVolumeEnvelopeAndTheStoredLengthIsKept)
{
    // With no speed map set, the stored length becomes the clip's length unchanged and is passed
    // on to the envelope.
    clip.setStoredLength(5000.0);
    EXPECT_EQ(clip.getLength(), 5000.0);
    EXPECT_EQ(clip.getStoredLength(), 5000.0);
    EXPECT_EQ(clip.getVolumeAutomation()->getLength(), 5000.0);
    // This changes the played length only. The stored length has to survive it, because the length
    // is worked out from it again when a speed map is set.
    clip.setLength(3000.0);
    EXPECT_EQ(clip.getVolumeAutomation()->getLength(), 3000.0);
    EXPECT_EQ(clip.getStoredLength(), 5000.0);
}

TEST_F(AudioClipModel, OffsetChangeAnnouncesTheEnd)
{
    std::vector<PositionedEvent::ChangeType> changes;
    AudioClip listened;
    listened.addListener([&](PositionedEvent*, PositionedEvent::ChangeType type, double) { changes.push_back(type); });
    // The offset is 0 already, so nothing changes and no event is sent. The move to 250 then sends
    // exactly one event, for the end and not for the start.
    listened.setOffset(0);
    EXPECT_TRUE(changes.empty());
    listened.setOffset(250);
    EXPECT_EQ(listened.getOffset(), 250);
    EXPECT_EQ(changes, std::vector{PositionedEvent::EndChanged});

}

TEST_F(AudioClipModel, NewSessionIdsReachTheVolumeEnvelopeAndChildEvents)
{
    auto* loop = new LoopAudioProcess();
    clip.addProcess(loop);
    const juce::String clipId = clip.getSessionEventId();
    const juce::String volumeId = clip.getVolumeAutomation()->getSessionEventId();
    const juce::String loopId = loop->getSessionEventId();
    // The parent link is cleared on purpose: the last check can then pass only if assigning new
    // ids also sets the parent of each child again.
    loop->setParent(nullptr);

    clip.assignNewSessionEventId();
    EXPECT_NE(clip.getSessionEventId(), clipId);
    EXPECT_NE(clip.getVolumeAutomation()->getSessionEventId(), volumeId);
    EXPECT_NE(loop->getSessionEventId(), loopId);
    EXPECT_EQ(loop->getParent(), &clip);
}

TEST_F(AudioClipModel, TextsAreKeptAsUtf8BytesOnePerCharacter)
{
    FuzzyID& fuzzy = clip.getGlobalContext().getFuzzyId();
    const juce::String artist = juce::String::fromUTF8("Björk");
    fuzzy.setArtist(artist);
    fuzzy.setAlbum("Post");
    fuzzy.setGenre(juce::String::fromUTF8("Électro"));
    EXPECT_EQ(fuzzy.getArtist(), artist);
    EXPECT_EQ(fuzzy.getAlbum(), "Post");
    EXPECT_EQ(fuzzy.getGenre(), juce::String::fromUTF8("Électro"));

    // Stored texts that came in decoded are decoded once more as they were.
    FuzzyID decoded;
    // This is the letter ö put through UTF-8 twice: its bytes C3 B6 were taken for two characters
    // and encoded again as C3 83 and C2 B6. Decoding once more turns those two characters back
    // into the bytes C3 B6, and so into one ö.
    decoded.setArtist(juce::String::fromUTF8("Bj\xc3\x83\xc2\xb6rk"));
    decoded.decodeStoredTexts();
    EXPECT_EQ(decoded.getArtist(), artist);
}
