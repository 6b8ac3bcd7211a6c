/*
 * Checks the publication rules on small mixes built from tables of clips. check() places the clips
 * in a fresh document, collects them, and returns the flags of the failed rules together with
 * their text. Many cases start from five plain tracks that pass and add just enough clips to bring
 * one rule to its limit or over it.
 */
#include "exchange/helpers/MixTracks.h"
#include "tests/mixmodel/support/MixDocumentSample.h"
#include "webservice/publish/LocalPublicationRules.h"

#include <gtest/gtest.h>

namespace
{
constexpr double rate = 44100.0; // the engine's rate until a device starts

struct ClipSpec
{
    juce::int64 track;
    double startSeconds, seconds;
    double leftTrimSeconds = 0;
    juce::String artist{}, album{};
};

// Five tracks of their own, one short clip each, without artist or album: a mix that passes.
std::vector<ClipSpec> fiveTracks()
{
    std::vector<ClipSpec> clips;
    // The clips start at 20, 40, ... 100 s, so this mix ends at 110 s.
    for (int track = 1; track <= 5; ++track)
        clips.push_back({track, 20.0 * track, 10});
    return clips;
}

std::vector<ClipSpec> with(std::vector<ClipSpec> clips, const std::vector<ClipSpec>& more)
{
    clips.insert(clips.end(), more.begin(), more.end());
    return clips;
}

// Tracks 11 ... 10 + count, each by the artist and from the album given.
std::vector<ClipSpec> tracksBy(int count, const juce::String& artist, const juce::String& album)
{
    std::vector<ClipSpec> clips;
    // Track 11 starts at 200 + 20 * 11 = 420 s. Numbers and times thus stay clear of the five
    // plain tracks.
    for (int track = 11; track <= 10 + count; ++track)
        clips.push_back({track, 200.0 + 20 * track, 10, 0, artist, album});
    return clips;
}

int check(const std::vector<ClipSpec>& specs, juce::String& text)
{
    MixDocument mix("origin");
    for (const auto& spec : specs)
    {
        // Positions are in samples: 10 s becomes 441000.
        AudioClip& clip = addClip(mix, spec.startSeconds * rate, (spec.startSeconds + spec.seconds) * rate, spec.track, "");
        if (spec.leftTrimSeconds > 0)
            clip.setLeftOffset(spec.leftTrimSeconds * rate);
        clip.getGlobalContext().getFuzzyId().setArtist(spec.artist);
        clip.getGlobalContext().getFuzzyId().setAlbum(spec.album);
    }
    return checkLocalPublicationRules(collectAudioClips(mix), text);
}
} // namespace

// For the repetition cases, the clip of track 1 in fiveTracks() counts too. It has no left trim,
// so trims of 1 and 2 s make three different ones and fail, while two clips trimmed by 1 s make
// only two and pass. Two clips of 31 s fail, where 31 s and 30 s pass.
TEST(LocalPublicationRules, EachRuleAtItsLimit)
{
    using namespace publicationrules;
    struct Case
    {
        const char* name;
        std::vector<ClipSpec> clips;
        int flags;
    };
    // A fraction of a second over the length is allowed: 3590 + 10.9 = 3600.9 passes, 3591 + 10 =
    // 3601 does not. Three tracks may share an artist and two an album, counted by track and not
    // by clip. Empty names never count as shared.
    const std::vector<Case> cases{
        {"five plain tracks", fiveTracks(), 0},
        {"ends at 3600 s", with(fiveTracks(), {{6, 3590, 10}}), 0},
        {"ends at 3600.9 s", with(fiveTracks(), {{6, 3590, 10.9}}), 0},
        {"ends at 3601 s", with(fiveTracks(), {{6, 3591, 10}}), mixTooLong},
        {"three tracks of one artist", with(fiveTracks(), tracksBy(3, "Anna", "")), 0},
        {"four tracks of one artist", with(fiveTracks(), tracksBy(4, "Anna", "")), similarArtists},
        {"two tracks of one album", with(fiveTracks(), tracksBy(2, "", "Nights")), 0},
        {"three tracks of one album", with(fiveTracks(), tracksBy(3, "", "Nights")), similarAlbums},
        {"a track placed three times counts once for its artist and album",
         {{11, 100, 10, 0, "Anna", "Nights"}, {11, 200, 10, 0, "Anna", "Nights"}, {11, 300, 10, 0, "Anna", "Nights"},
          {12, 400, 10, 0, "Anna", "Nights"}, {13, 500, 10, 0, "Anna"}, {1, 600, 10}, {2, 700, 10}},
         0},
        {"a track placed three times counts once toward five",
         {{11, 100, 10}, {11, 200, 10}, {11, 300, 10}, {1, 400, 10}, {2, 500, 10}, {3, 600, 10}},
         tooFewTracks},
        {"one track twice at 31 s", with(fiveTracks(), {{1, 100, 31}, {1, 140, 31}}), improperRepetition},
        {"one track at 31 s and 30 s", with(fiveTracks(), {{1, 100, 31}, {1, 140, 30}}), 0},
        {"three left trims", with(fiveTracks(), {{1, 100, 5, 1}, {1, 140, 5, 2}}), improperRepetition},
        {"two left trims, short", with(fiveTracks(), {{1, 100, 5, 1}, {1, 140, 5, 1}, {1, 160, 5}}), 0},
        {"first improper, second proper", with(fiveTracks(), {{1, 100, 40}, {1, 150, 40}, {2, 200, 5}}),
         improperRepetition},
        {"first proper, second improper", with(fiveTracks(), {{1, 100, 5}, {2, 150, 40}, {2, 200, 40}}),
         improperRepetition},
        {"an empty mix", {}, tooFewTracks},
    };
    for (const auto& [name, clips, flags] : cases)
    {
        juce::String text;
        EXPECT_EQ(check(clips, text), flags) << name;
    }
}

TEST(LocalPublicationRules, FailedRulesAreListedInFlagOrder)
{
    // The rules append to the text they are given and keep what it holds.
    juce::String text = "Before\n";
    EXPECT_EQ(check({}, text), publicationrules::tooFewTracks);
    EXPECT_EQ(text, "Before\n- rule_too_few_tracks\n");

    text.clear();
    // Four tracks by one artist are one short of five. Track 11 returns with clips of 200 s and 40
    // s, and the mix ends at 3740 s. The album is empty, so its rule stays silent.
    const auto clips = with(tracksBy(4, "Anna", ""), {{11, 3500, 200, 0, "Anna"}, {11, 3700, 40, 0, "Anna"}});
    // Plain numbers pin the values of the flags, which rise in the order of the lines below.
    EXPECT_EQ(check(clips, text), 0x02 | 0x04 | 0x10 | 0x20);
    EXPECT_EQ(text, "- rule_mix_to_long\n- rule_similar_artists\n- rule_too_few_tracks\n"
                    "- rule_improper_repetition_of_tracks\n");
}
