/*
 * Makes the input files of the peak tests: sox generates the audio, and JUCE's zlib stream writes
 * the peak files.
 */
#include "tests/analysis/PeakFixtures.h"

#include "foundation/files/CacheFiles.h"
#include "foundation/files/DataFolders.h"
#include "tests/support/ToolRunner.h"

#include <juce_core/juce_core.h>

#include <stdexcept>

namespace peakfixtures
{
std::string makeWav(const std::string& name, int samples)
{
    const auto folder = juce::File::getSpecialLocation(juce::File::userHomeDirectory).getChildFile("audio");
    folder.createDirectory();
    const auto path = folder.getChildFile(name).getFullPathName().toStdString();
    // The "s" makes sox count samples instead of seconds, so tests get exact group counts.
    if (!runToolQuietly("sox", {"-r", "44100", "-c", "2", "-n", "-b", "16", path, "synth",
                                std::to_string(samples) + "s", "sine", "440", "vol", "0.5"}))
        throw std::runtime_error("sox could not make " + path);
    return path;
}

void writeRawPeakFile(const std::string& path, int version, int count, const std::vector<std::uint8_t>& bytes)
{
    const juce::File file(path);
    file.getParentDirectory().createDirectory();
    // A JUCE file output stream starts at the end of an existing file, so without this the new
    // stream would follow the old one.
    file.deleteFile();
    juce::FileOutputStream out(file);
    // Declared after out and so destroyed first: the compressor writes its last bytes while the
    // file is still open.
    juce::GZIPCompressorOutputStream zlib(out);
    zlib.writeIntBigEndian(version);
    zlib.writeIntBigEndian(count);
    zlib.write(bytes.data(), bytes.size());
}

std::string peakFileOf(const std::string& audioPath)
{
    return getCacheFilePath(peakCacheFolder, audioPath, 0).toStdString();
}
} // namespace peakfixtures
