/*
 * Packs the peaks into a neighbouring file, swaps it in for the old one and only then has the
 * cache reload, since the reload reads the file from disk. A failure on the way returns false
 * before the cache is touched.
 */
#include "analysis/store/PeakFileWriter.h"

#include "analysis/store/PeakDataCache.h"
#include "analysis/store/PeakFileFormat.h"
#include "foundation/files/CacheFiles.h"
#include "foundation/files/DataFolders.h"
#include "foundation/files/FolderCreation.h"
#include "foundation/files/ReplaceFile.h"

namespace
{
constexpr int outputBufferSize = 32768;

bool writeCompressed(const juce::File& file, const std::vector<std::uint8_t>& peaks)
{
    juce::FileOutputStream out(file, outputBufferSize);
    if (out.failedToOpen())
        return false;
    {
        // The default level and window bits: a zlib stream (RFC 1950) at zlib's
        // default level.
        juce::GZIPCompressorOutputStream zlib(out);
        // PeakData reads in this order and width; 1000 peaks make 4 + 4 + 1000 = 1008 bytes before
        // compression.
        zlib.writeIntBigEndian(peakfile::version);
        zlib.writeIntBigEndian(static_cast<int>(peaks.size()));
        zlib.write(peaks.data(), peaks.size());
        zlib.flush();
    }
    // Flushing before the status is read brings a failed write of the last buffered bytes into the
    // answer.
    out.flush();
    return out.getStatus().wasOk();
}
} // namespace

bool writePeakFile(std::int64_t trackKey, const juce::String& audioFilePath, const std::vector<std::uint8_t>& peaks)
{
    const juce::File target(getCacheFilePath(peakCacheFolder, audioFilePath, 0));
    if (!createFolderTree(target.getParentDirectory()))
        return false;
    if (!replaceFileWith(target, [&peaks](const juce::File& beside) { return writeCompressed(beside, peaks); }))
        return false;
    PeakDataCache::getInstance()->reloadPeakData(trackKey);
    return true;
}
