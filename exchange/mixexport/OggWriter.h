#pragma once

#include <juce_audio_formats/juce_audio_formats.h>

#include <ogg/ogg.h>
#include <vorbis/codec.h>

namespace vexolin::exchange
{
// Encodes left-justified 32-bit samples into an Ogg Vorbis stream with libvorbis (variable bit rate,
// quality 0.6) and libogg, writing every page as soon as libogg completes it. The header pages are
// written at construction, the last samples and the end-of-stream page at destruction, which also
// deletes the stream. One thread at a time.
class OggWriter : public juce::AudioFormatWriter
{
public:
    static constexpr const char* formatName = "Ogg-Vorbis file";

    // Check isOk: a writer that could not set up the encoder does not own the stream.
    OggWriter(juce::OutputStream* stream, double sampleRate, int channels, int bitsPerSample);
    ~OggWriter() override;

    bool isOk() const { return ok; }
    // Encodes count samples of each channel (null channels stay silent); a count of 0 ends the
    // stream. False when the writer is not ok.
    bool write(const int** samples, int count) override;

private:
    void addEncoderComment();
    void writeHeaders();
    // Hands every block the encoder has ready to libogg and writes the pages it completes.
    void writePendingPages();
    void writePage();

    ogg_stream_state stream{};
    vorbis_info info{};
    vorbis_comment comment{};
    vorbis_dsp_state dsp{};
    vorbis_block block{};
    ogg_page page{};
    ogg_packet packet{};
    bool ok = false;
    bool ended = false;
};
} // namespace vexolin::exchange
