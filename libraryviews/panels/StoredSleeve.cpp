/*
 * Turns a picture into the text the library stores and back; read fetches the text of a row and
 * hands it to decode. Failed conversions come back as an empty text or an invalid image.
 */
#include "libraryviews/panels/StoredSleeve.h"

#include "foundation/text/Base64Text.h"
#include "musicdb/database/DbExceptions.h"
#include "musicdb/repository/MusicRepository.h"

#include <string>

namespace stored_sleeve
{
namespace
{
// JUCE's format detection needs a few bytes of header to tell any format.
constexpr std::size_t smallestImage = 5;

// A read may deliver less than asked, say 600 of 1000 bytes, so the loop asks for the remaining
// 400. A count of 0 or less ends it, and the text is cut to what arrived.
std::string readAllBytes(DbBlob& blob)
{
    std::string bytes(static_cast<std::size_t>(blob.getSize()), '\0');
    int filled = 0;
    while (filled < static_cast<int>(bytes.size()))
    {
        const int count = blob.read(bytes.data() + filled, static_cast<int>(bytes.size()) - filled);
        if (count <= 0)
            break;
        filled += count;
    }
    bytes.resize(static_cast<std::size_t>(filled));
    return bytes;
}
} // namespace

juce::String encode(const juce::Image& picture)
{
    juce::MemoryOutputStream png;
    juce::PNGImageFormat format;
    if (!picture.isValid() || !format.writeImageToStream(picture, png))
        return {};
    return png.getMemoryBlock().toBase64Encoding();
}

juce::Image decode(std::string_view storedText)
{
    juce::MemoryBlock bytes;
    juce::String error;
    if (!text::decodeBase64Text(storedText, bytes, error) || bytes.getSize() < smallestImage)
        return {};
    return juce::ImageFileFormat::loadFrom(bytes.getData(), bytes.getSize());
}

juce::Image read(MusicRepository& repository, int imageId)
{
    // Declared outside the block so that the blob, the transaction and the lock are released
    // before the picture is decoded.
    std::string storedText;
    try
    {
        MusicRepository::ReadLock lock(repository);
        ScopedTransaction transaction(repository);
        auto blob = repository.openMixImageBlob(lock, transaction, imageId);
        storedText = readAllBytes(*blob);
    }
    catch (const tl::DbErrorException&) // no such row
    {
        return {};
    }
    return decode(storedText);
}
} // namespace stored_sleeve
