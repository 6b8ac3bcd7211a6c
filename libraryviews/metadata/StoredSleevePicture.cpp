/*
 * Reads the whole text while the transaction is open, then decodes it outside in two stages: text
 * to PNG bytes, bytes to picture.
 */
#include "libraryviews/metadata/StoredSleevePicture.h"

#include "foundation/text/Base64Text.h"
#include "musicdb/database/DbExceptions.h"

#include <string>

juce::Image loadStoredSleevePicture(MusicRepository& library, const MusicRepository::AnyLock& lock, int imageId)
{
    std::string text;
    try
    {
        ScopedTransaction transaction(library);
        const auto blob = library.openMixImageBlob(lock, transaction, imageId);
        text.resize(size_t(blob->getSize()));
        // The second resize trims the text to the count read returned, so no filler reaches the
        // decoder.
        text.resize(size_t(blob->read(text.data(), int(text.size()))));
    }
    catch (const tl::DbErrorException&) // no such row
    {
        return {};
    }
    juce::MemoryBlock png;
    juce::String error;
    if (!text::decodeBase64Text(text, png, error))
        return {};
    return juce::ImageFileFormat::loadFrom(png.getData(), png.getSize());
}
