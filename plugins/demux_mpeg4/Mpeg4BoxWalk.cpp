/*
 * Descends through the nested boxes of an MPEG-4 file and collects one sound track's tables in the
 * instance. Each level passes a visitor to walkBoxes, and a visitor that returns false ends the
 * walk of its own siblings only. All levels share one reader, so each visitor that reads a box's
 * fields sets the position first. Whether the collected track suffices is decided after the whole
 * file has been walked, and only then is the format's length filled in.
 */
#include "plugins/demux_mpeg4/Mpeg4BoxWalk.h"

#include "plugins/common/ByteReaders.h"
#include "plugins/demux_mpeg4/Mpeg4Boxes.h"
#include "plugins/demux_mpeg4/Mpeg4SampleEntry.h"

#include <string_view>

namespace quellor
{
namespace
{
// The version byte and three flag bytes in front of a full box's own fields.
constexpr std::int64_t fullBoxHeader = 4;

class TrackWalk
{
public:
    explicit TrackWalk(Mpeg4Instance& mp4) : mp4(mp4), reader(*mp4.reader) {}

    void walkMovie(const Mpeg4Box& moov);

private:
    bool walkTrack(const Mpeg4Box& box);
    bool walkMedia(const Mpeg4Box& box);
    bool walkMediaInformation(const Mpeg4Box& box);
    bool walkDataInformation(const Mpeg4Box& box);
    bool walkSampleTable(const Mpeg4Box& box);
    // Reads an entry table of count entries of entrySize bytes; false when it does not fit the box.
    bool readTable(const Mpeg4Box& box, int entrySize, const std::function<void()>& readEntry);

    Mpeg4Instance& mp4;
    SeekableReadInterface& reader;
    // Carries a rejection made at the handler in mdia up to walkTrack, since a false return alone
    // would not leave mdia.
    bool trackEnded = false;
};

void TrackWalk::walkMovie(const Mpeg4Box& moov)
{
    walkBoxes(reader, moov.dataStart, moov.end, [&](const Mpeg4Box& box) {
        if (box.is("udta"))
        {
            mp4.udtaStart = box.dataStart;
            mp4.udtaEnd = box.end;
        }
        else if (box.is("trak"))
        {
            // A rejection of the previous track would otherwise end this one after its first
            // accepted child.
            trackEnded = false;
            walkBoxes(reader, box.dataStart, box.end, [&](const Mpeg4Box& child) { return walkTrack(child); });
        }
        else if (!box.is("mvhd"))
            reportUnsupportedBox(box);
        // Later tracks are visited even after a complete sound track, because a video track among
        // them still rules out the file.
        return true;
    });
}

bool TrackWalk::walkTrack(const Mpeg4Box& box)
{
    if (box.is("tkhd"))
    {
        reader.setPosition(box.dataStart);
        // The lowest flag bit marks an enabled track. For a disabled one the walk stops here, so a
        // media box that follows is not visited and sets neither tables nor hasVideo.
        const bool enabled = (readU32BE(reader) & 1) != 0;
        return enabled;
    }
    if (box.is("mdia"))
        walkBoxes(reader, box.dataStart, box.end, [&](const Mpeg4Box& child) { return walkMedia(child); });
    else
        reportUnsupportedBox(box);
    return !trackEnded;
}

bool TrackWalk::walkMedia(const Mpeg4Box& box)
{
    if (box.is("hdlr"))
    {
        reader.setPosition(box.dataStart + fullBoxHeader + 4); // past the pre-defined field
        // Zeroed so that a failed read matches neither handler type.
        char handler[4] = {};
        reader.read(handler, 4);
        // Wrapped in a box only to compare the type with is().
        const Mpeg4Box typed{0, 0, 0, {handler[0], handler[1], handler[2], handler[3], 0}};
        if (typed.is("vide"))
            mp4.hasVideo = true;
        // The first complete sound track is kept and later ones are skipped. Otherwise the tables
        // are emptied, because readTable's callbacks append and would mix the entries of two
        // tracks. The handler must therefore come before the minf box, whose tables would be lost
        // here.
        if (!typed.is("soun") || mp4.hasCompleteSoundTrack())
            trackEnded = true;
        else
            mp4.clearTrack();
    }
    else if (box.is("minf"))
        walkBoxes(reader, box.dataStart, box.end,
                  [&](const Mpeg4Box& child) { return walkMediaInformation(child); });
    else if (!box.is("mdhd"))
        reportUnsupportedBox(box);
    return !trackEnded;
}

bool TrackWalk::walkMediaInformation(const Mpeg4Box& box)
{
    if (box.is("dinf"))
        walkBoxes(reader, box.dataStart, box.end,
                  [&](const Mpeg4Box& child) { return walkDataInformation(child); });
    else if (box.is("stbl"))
        walkBoxes(reader, box.dataStart, box.end, [&](const Mpeg4Box& child) { return walkSampleTable(child); });
    else if (!box.is("smhd"))
        reportUnsupportedBox(box);
    // A table that does not fit ends the walk of stbl but not of its parents; the gap is left for
    // hasCompleteSoundTrack to judge.
    return true;
}

bool TrackWalk::walkDataInformation(const Mpeg4Box& box)
{
    if (!box.is("dref"))
    {
        reportUnsupportedBox(box);
        return true;
    }
    reader.setPosition(box.dataStart + fullBoxHeader);
    return readU32BE(reader) != 0;
}

bool TrackWalk::readTable(const Mpeg4Box& box, int entrySize, const std::function<void()>& readEntry)
{
    reader.setPosition(box.dataStart + fullBoxHeader);
    const std::int64_t count = readU32BE(reader);
    // Checked before any entry is read, so a false count cannot fill memory. The 64-bit count
    // keeps the product from overflowing; three stts entries need 4 + 4 + 3 * 8 = 32 bytes from
    // dataStart.
    if (box.dataStart + fullBoxHeader + 4 + count * entrySize > box.end)
        return false;
    for (std::int64_t i = 0; i < count; ++i)
        readEntry();
    return true;
}

bool TrackWalk::walkSampleTable(const Mpeg4Box& box)
{
    if (box.is("stts"))
        return readTable(box, 8, [&] {
            mp4.sttsCounts.push_back(readU32BE(reader));
            mp4.sttsDeltas.push_back(readU32BE(reader));
        });
    if (box.is("stsc"))
        return readTable(box, 12, [&] {
            mp4.stscFirstChunks.push_back(readU32BE(reader));
            mp4.stscSamplesPerChunk.push_back(readU32BE(reader));
            mp4.stscDescriptionIndexes.push_back(readU32BE(reader));
        });
    if (box.is("stco"))
        return readTable(box, 4, [&] { mp4.chunkOffsets.push_back(readU32BE(reader)); });
    if (box.is("stsz"))
    {
        // The sample sizes stay in the file and only their place is noted. The position lies after
        // the box header, whereas the size counts the whole box with its header.
        mp4.stszPosition = box.dataStart;
        mp4.stszSize = std::uint32_t(box.end - box.start);
        return true;
    }
    if (box.is("stsd"))
        return readSampleDescription(mp4, box);
    reportUnsupportedBox(box);
    return true;
}

bool hasFileType(SeekableReadInterface& reader)
{
    // Moves past the first box's size, which is not needed here.
    reader.setPosition(0);
    readU32BE(reader);
    char type[4] = {};
    if (reader.read(type, 4) != 4 || std::string_view(type, 4) != "ftyp")
        return false;
    char brand[4];
    return reader.read(brand, 4) == 4; // the major brand; the rest is not checked
}

void describeStream(Mpeg4Instance& mp4, AudioPluginManagerInterface& host)
{
    std::int64_t frames = 0;
    std::uint32_t samples = 0;
    for (std::size_t i = 0; i < mp4.sttsCounts.size(); ++i)
    {
        // Each entry stands for a run of samples of equal duration: 100 of 1024 and one of 512
        // give 102912 frames. Widening before the multiplication keeps long runs from wrapping.
        frames += std::int64_t(mp4.sttsCounts[i]) * mp4.sttsDeltas[i];
        samples += mp4.sttsCounts[i];
    }
    StreamFormat& format = mp4.format;
    format.byteLength = std::uint64_t(mp4.reader->getLength());
    format.frameCount = format.nominalFrameCount = frames;
    const int seconds = format.sampleRate > 0 ? int(double(frames) / format.sampleRate) : 0;
    // Needs at least one chunk offset, as front() and back() are undefined on an empty vector. The
    // end byte logged is where the last chunk starts.
    host.log(L"%d:%02d %u frames start byte %u end byte %u stream size %u", seconds / 60, seconds % 60, samples,
             unsigned(mp4.chunkOffsets.front()), unsigned(mp4.chunkOffsets.back()),
             unsigned(mp4.reader->getLength()));
}
} // namespace

bool walkMpeg4File(Mpeg4Instance& mp4, AudioPluginManagerInterface& host)
{
    SeekableReadInterface& reader = *mp4.reader;
    if (reader.getLength() <= 8 || !hasFileType(reader))
        return false;
    TrackWalk walk(mp4);
    bool first = true;
    walkBoxes(reader, 0, reader.getLength(), [&](const Mpeg4Box& box) {
        // The first box is the file type, already checked by hasFileType.
        if (first)
            first = false;
        else if (box.is("moov"))
            walk.walkMovie(box);
        else if (!box.is("free") && !box.is("skip") && !box.is("mdat"))
            reportUnsupportedBox(box);
        return true;
    });
    // Tested after the walk, since a video track may follow the sound track.
    if (mp4.hasVideo || !mp4.hasCompleteSoundTrack())
        return false;
    describeStream(mp4, host);
    return true;
}
} // namespace quellor
