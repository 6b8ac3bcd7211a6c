// Mixes exported to Ogg Vorbis files and judged by the vorbis tools and sox.
#include "tests/exchange/mixexport/MixExportFixture.h"

#include <gtest/gtest.h>

#include <regex>
#include <sstream>
#include <vector>

namespace
{
// The figure after label in ogginfo's report ("Nominal bitrate: 192.000000 kb/s"), empty when absent.
std::string ogginfoField(const std::string& report, const std::string& label)
{
    std::smatch match;
    // The label goes into the pattern as it is, so it is read as a regular expression. The group
    // runs to the end of the line, and str() copies it out before the match, which points into
    // report, goes away.
    return std::regex_search(report, match, std::regex(label + ": ([^\\n]*)")) ? match[1].str() : std::string();
}

// Every Ogg page of the file: its header-type flags, granule position and the first bytes of each
// packet that starts on it, one line per page.
const char* const oggPageWalk = R"(
import struct, sys
data = open(sys.argv[1], 'rb').read()
at, fresh = 0, True
while at < len(data):
    assert data[at:at + 4] == b'OggS', 'no page at %d' % at
    flags, granule = data[at + 5], struct.unpack('<q', data[at + 6:at + 14])[0]
    lacing = data[at + 27:at + 27 + data[at + 26]]
    body = at + 27 + len(lacing)
    starts, offset = [], 0
    for size in lacing:
        if fresh:
            starts.append(data[body + offset:body + offset + 7].hex())
        offset += size
        fresh = size < 255
    print(flags, granule, ' '.join(starts))
    at = body + offset
)";
} // namespace

class OggExport : public MixExportFixture
{
};

TEST_F(OggExport, AOneClipMixBecomesStereoVorbisAtHalfTheSourceLevelWithTheMixLengthAndTheEncoderName)
{
    const juce::String tone = tenSecondTone();
    const juce::int64 length = clipLength(tone);
    MixExportManager manager;
    const juce::File target = homeFile("mix.ogg");
    exportAndWait(manager, oneClipMix(tone), target);

    const std::string info = runTool("ogginfo", {pathOf(target)});
    EXPECT_EQ(ogginfoField(info, "Channels"), "2") << info;
    EXPECT_EQ(ogginfoField(info, "Rate"), "44100") << info;
    // The newline in the searched text makes the match end with the name, so a longer encoder name
    // would not pass. The name is the one the fixture gives its StubApplication.
    EXPECT_NE(runTool("vorbiscomment", {"-l", pathOf(target)}).find("ENCODER=Vantrelle Editor\n"), std::string::npos);

    const juce::File decoded = homeFile("decoded.wav");
    runTool("oggdec", {"-Q", "-o", pathOf(decoded), pathOf(target)});
    // soxi -s prints the samples per channel followed by a newline, which is why one is appended
    // to the expected length.
    EXPECT_EQ(runTool("soxi", {"-s", pathOf(decoded)}), std::to_string(length) + "\n");
    const double sourceRms = soxStatValue(runToolForReport("sox", {tone.toStdString(), "-n", "stat"}), "RMS     amplitude");
    const double decodedRms = soxStatValue(runToolForReport("sox", {pathOf(decoded), "-n", "stat"}), "RMS     amplitude");
    // A gain of -6 dB is a factor of 10^(-6/20) = 0.501. Dividing by the source's RMS cancels the
    // tone's own level, and the tolerance accepts 0.471 to 0.531 for the lossy coding.
    EXPECT_NEAR(decodedRms / sourceRms, 0.501, 0.03);

    // The expected nominal bitrate is taken from a fresh oggenc file at quality 6 with the same
    // rate and channels, so the test holds no figure that depends on the installed encoder.
    const juce::File reference = homeFile("reference.ogg");
    runTool("oggenc", {"-Q", "-q", "6", "-o", pathOf(reference), pathOf(decoded)});
    EXPECT_EQ(ogginfoField(info, "Nominal bitrate"),
              ogginfoField(runTool("ogginfo", {pathOf(reference)}), "Nominal bitrate"));
    EXPECT_EQ(pool.openTabs(), 0);
}

TEST_F(OggExport, AnEmptyMixReplacesATargetWithoutExtensionByHeadersAndAnEndOfStreamPageAtGranuleZero)
{
    const juce::File target = homeFile("emptymix");
    ASSERT_TRUE(target.replaceWithText("an older export"));
    MixExportManager manager;
    exportAndWait(manager, std::make_unique<MixDocument>(""), target);

    // The chosen name is used as it stands: no .ogg is appended, and the older file at that name
    // is the one replaced.
    EXPECT_FALSE(homeFile("emptymix.ogg").exists());
    std::istringstream pages(runTool("python3", {"-c", oggPageWalk, pathOf(target)}));
    std::vector<std::string> packetStarts;
    std::string line, lastLine;
    while (std::getline(pages, line))
    {
        // Kept for the end-of-stream check, which concerns the last page alone.
        lastLine = line;
        std::istringstream fields(line);
        std::string flags, granule, start;
        fields >> flags >> granule;
        // A page on which no packet starts prints just its flags and granule, so this loop adds
        // nothing for it.
        while (fields >> start)
            packetStarts.push_back(start);
    }
    // Guards the three indexed reads below.
    ASSERT_GE(packetStarts.size(), 3u);
    // Each start is seven bytes: the packet type, then 76 6f 72 62 69 73, which spells "vorbis".
    // The header types are 1, 3 and 5, in that order.
    EXPECT_EQ(packetStarts[0], "01766f72626973"); // \x01vorbis: identification
    EXPECT_EQ(packetStarts[1], "03766f72626973"); // comments
    EXPECT_EQ(packetStarts[2], "05766f72626973"); // codebooks
    int flags = 0;
    long long granule = -1;
    std::istringstream(lastLine) >> flags >> granule;
    // Bit 4 of an Ogg page's header flags marks the end of the stream; other bits may be set
    // beside it.
    EXPECT_NE(flags & 4, 0) << "the last page ends the stream: " << lastLine;
    EXPECT_EQ(granule, 0) << "as oggenc ends an empty stream (ogginfo flags both as granule 0 outside the headers)";
}

TEST_F(OggExport, ATwoTrackMixWithACrossfadePlaysInOggdecForTheMixLength)
{
    const juce::String first = soxFile("first.flac", 44100, {"6", "sine", "300-900", "vol", "0.5"});
    // The 48000 Hz rate differs from the engine's 44100, so this clip also has to be resampled to
    // keep its duration.
    const juce::String second = soxFile("second.wav", 48000, {"5", "pinknoise", "vol", "0.3"});
    auto mix = std::make_unique<MixDocument>("");
    placeClip(*mix, first, 0, 0);
    placeClip(*mix, second, 1, 4 * 44100);
    // The first clip lasts 6 s and the second starts at 4 s, so the transition from sample 176400
    // to 264600 spans their whole overlap.
    addTransition(*mix, 4 * 44100, 6 * 44100);
    // Measured as the clip plays, not as stored: 5 s are 240000 samples in the file but about
    // 220500 at 44100 Hz. The sum, about 396900, lies past the first clip's end at 264600, so it
    // is the mix length.
    const juce::int64 latestEnd = 4 * 44100 + clipLength(second);
    MixExportManager manager;
    const juce::File target = homeFile("crossfade.ogg");
    exportAndWait(manager, std::move(mix), target);

    const juce::File decoded = homeFile("crossfade.wav");
    runTool("oggdec", {"-Q", "-o", pathOf(decoded), pathOf(target)});
    EXPECT_EQ(runTool("soxi", {"-s", pathOf(decoded)}), std::to_string(latestEnd) + "\n");
    // Takes 4 s from second 3, which covers the first clip alone, the crossfade from 4 to 6 s, and
    // the second clip alone.
    const std::string report = runToolForReport("sox", {pathOf(decoded), "-n", "trim", "3", "4", "stat"});
    // A low bound that tells sound from silence; it does not judge the shape of the fade.
    EXPECT_GT(soxStatValue(report, "RMS     amplitude"), 0.02) << report;
}
