/*
 * Turns integer sample blocks into Ogg pages on a JUCE output stream. Samples pass through three
 * stages: the vorbis analysis buffer, encoded packets, and the ogg stream that gathers packets
 * into pages. The constructor sets the stages up in that order and sends the headers, write feeds
 * them, and the destructor ends the stream before taking them down. The flag ok guards all of
 * this, as the library structures are usable only after a complete set-up.
 */
#include "exchange/mixexport/OggWriter.h"

#include <vorbis/vorbisenc.h>

namespace vexolin::exchange
{
namespace
{
constexpr float quality = 0.6f;
constexpr float sampleScale = 1.0f / 2147483648.0f; // 2^-31: a left-justified 32-bit sample to ±1
} // namespace

OggWriter::OggWriter(juce::OutputStream* output, double rate, int channels, int bits)
    : juce::AudioFormatWriter(output, formatName, rate, static_cast<unsigned int>(channels), static_cast<unsigned int>(bits))
{
    vorbis_info_init(&info);
    if (vorbis_encode_init_vbr(&info, channels, static_cast<long>(rate), quality) != 0)
    {
        vorbis_info_clear(&info);
        // The base class deletes output in its destructor, so it has to be null here or the
        // caller's stream would be deleted too. The qualifier is needed because the parameter has
        // the same name as the member.
        this->output = nullptr; // the caller keeps the stream
        return;
    }
    vorbis_comment_init(&comment);
    addEncoderComment();
    vorbis_analysis_init(&dsp, &info);
    vorbis_block_init(&dsp, &block);
    ogg_stream_init(&stream, juce::Random::getSystemRandom().nextInt());
    writeHeaders();
    ok = true;
}

OggWriter::~OggWriter()
{
    // After a failed set-up the info is already cleared and the other structures were never
    // initialised.
    if (!ok)
        return;
    // Ends the stream while encoder and output still exist. If a count of 0 was written before,
    // this call does nothing.
    write(nullptr, 0);
    ogg_stream_clear(&stream);
    vorbis_block_clear(&block);
    vorbis_dsp_clear(&dsp);
    vorbis_comment_clear(&comment);
    vorbis_info_clear(&info);
    output->flush();
    // The base class deletes the stream.
}

void OggWriter::addEncoderComment()
{
    // Without a running JUCE application the stream simply carries no such tag.
    if (auto* application = juce::JUCEApplicationBase::getInstance())
        vorbis_comment_add_tag(&comment, "ENCODER", application->getApplicationName().toRawUTF8());
}

void OggWriter::writeHeaders()
{
    ogg_packet identification, comments, codebooks;
    vorbis_analysis_headerout(&dsp, &comment, &identification, &comments, &codebooks);
    ogg_stream_packetin(&stream, &identification);
    ogg_stream_packetin(&stream, &comments);
    ogg_stream_packetin(&stream, &codebooks);
    // The audio starts on a page of its own, as the format asks.
    while (ogg_stream_flush(&stream, &page) != 0)
        writePage();
}

bool OggWriter::write(const int** samples, int count)
{
    if (!ok)
        return false;
    if (ended)
        return count == 0;
    if (count > 0)
    {
        // libvorbis lends a buffer for count samples per channel; they count as delivered only
        // with vorbis_analysis_wrote below. A sample of 1073741824 times 2^-31 becomes 0.5.
        float** buffer = vorbis_analysis_buffer(&dsp, count);
        for (int channel = 0; channel < static_cast<int>(numChannels); ++channel)
        {
            if (samples[channel] == nullptr)
                juce::FloatVectorOperations::clear(buffer[channel], count);
            else
                for (int index = 0; index < count; ++index)
                    buffer[channel][index] = static_cast<float>(samples[channel][index]) * sampleScale;
        }
    }
    // Passing 0 to vorbis_analysis_wrote marks the end of the stream, which may happen only once;
    // ended makes later calls return early.
    ended = count == 0;
    vorbis_analysis_wrote(&dsp, count);
    writePendingPages();
    return true;
}

void OggWriter::writePendingPages()
{
    while (vorbis_analysis_blockout(&dsp, &block) == 1)
    {
        vorbis_analysis(&block, nullptr);
        vorbis_bitrate_addblock(&block);
        while (vorbis_bitrate_flushpacket(&dsp, &packet) != 0)
        {
            ogg_stream_packetin(&stream, &packet);
            // Packets that do not fill a page yet stay in the ogg stream until later calls or the
            // end of the stream push them out.
            while (ogg_stream_pageout(&stream, &page) != 0)
            {
                writePage();
                if (ogg_page_eos(&page) != 0)
                    return;
            }
        }
    }
}

void OggWriter::writePage()
{
    output->write(page.header, static_cast<size_t>(page.header_len));
    output->write(page.body, static_cast<size_t>(page.body_len));
}
} // namespace vexolin::exchange
