#include "analysis/tracks/BeatGridText.h"

namespace trackanalysis
{
std::string encodeBeatGrid(const juce::XmlElement& beats)
{
    // The default format: no DTD, the UTF-8 header, several lines wrapped at 60.
    const juce::String document = beats.toString(juce::XmlElement::TextFormat());
    juce::MemoryOutputStream compressed;
    {
        juce::GZIPCompressorOutputStream zlib(compressed);
        zlib.write(document.toRawUTF8(), document.getNumBytesAsUTF8());
    }
    return compressed.getMemoryBlock().toBase64Encoding().toStdString();
}
} // namespace trackanalysis
