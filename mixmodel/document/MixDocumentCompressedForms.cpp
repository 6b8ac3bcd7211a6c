// The compressed, scrambled narrow XML forms of a document: files and database blobs.
#include "foundation/files/ReplaceFile.h"
#include "foundation/serialization/Archives.h"
#include "foundation/serialization/CheckedXmlReading.h"
#include "mixmodel/archive/MixDocumentArchiveIdentity.h"
#include "mixmodel/document/BlobSizeSink.h"
#include "mixmodel/document/BlobWrapper.h"
#include "mixmodel/document/CompressedChain.h"
#include "mixmodel/document/DocumentErrorText.h"
#include "musicdb/repository/DbBlob.h"

#include <boost/iostreams/device/file_descriptor.hpp>

#include <array>

using boost::serialization::make_nvp;

namespace
{
// The index comes from the blob's size, so it need not be stored, but the blob must have the same
// size when written and when read. A blob of 1000 bytes starts at 1000 % 18 = 10.
constexpr unsigned blobStartIndexModulus = 18;

unsigned blobStartIndex(DbBlob& blob)
{
    return static_cast<unsigned>(blob.getSize()) % blobStartIndexModulus;
}

// The archive is destroyed on return, while the chain is still open, so what it writes at its end
// is compressed too.
void writeDocument(std::ostream& out, const MixDocument& document)
{
    auto archive = archiving::openNarrowXmlWriter(out, archiving::noArchiveFlags);
    archive << make_nvp("MixDocument", document);
}

void readDocument(std::istream& in, MixDocument& document)
{
    archiving::readCheckedXml(in, archiving::noArchiveFlags,
                              [&document](auto& archive) { archive >> make_nvp("MixDocument", document); });
}
} // namespace

juce::String MixDocument::saveToFile(const juce::String& path)
{
    try
    {
        const bool replaced = replaceFileWith(juce::File(path), [this](const juce::File& beside) {
            // The sink closes its file when its last copy goes, at the end of this lambda and so
            // before the file takes the place of the old one.
            const boost::iostreams::file_descriptor_sink file(beside.getFullPathName().toStdString(),
                                                              std::ios::out | std::ios::trunc | std::ios::binary);
            compressedchain::writeCompressed(file, MixDocumentObfuscatorFilter::fileStartIndex,
                                             [this](std::ostream& out) { writeDocument(out, *this); });
            // Write failures leave as exceptions, so reaching this line means the chain was
            // written and closed.
            return true;
        });
        return replaced ? juce::String() : "Cannot replace " + path;
    }
    catch (const std::exception& error)
    {
        return error.what();
    }
}

juce::String MixDocument::loadFromFile(const juce::String& path)
{
    try
    {
        const boost::iostreams::file_descriptor_source file(path.toStdString(), std::ios::in | std::ios::binary);
        compressedchain::readCompressed(file, MixDocumentObfuscatorFilter::fileStartIndex,
                                        [this](std::istream& in) { readDocument(in, *this); });
    }
    catch (const std::exception& error)
    {
        // Returning here skips fixUpAfterLoad, so a partly filled document is not moved.
        return readerErrorText(error);
    }
    fixUpAfterLoad();
    return {};
}

int MixDocument::measureBlobSize()
{
    try
    {
        std::streamsize size = 0;
        // The real start index depends on the size being measured, so 0 stands in for it. That is
        // harmless, as scrambling maps each byte to one byte and cannot change the count.
        compressedchain::writeCompressed(BlobSizeSink(size), 0, [this](std::ostream& out) { writeDocument(out, *this); });
        return static_cast<int>(size);
    }
    catch (...)
    {
        // A written stream has at least the zlib header and trailer, which leaves 0 free to mean
        // failure.
        return 0;
    }
}

juce::String MixDocument::saveToBlob(DbBlob& blob)
{
    // Cleared before the attempt, so the document no longer counts as new even when saving fails.
    newDocument = false;
    try
    {
        compressedchain::writeCompressed(BlobWrapper(blob), blobStartIndex(blob),
                                         [this](std::ostream& out) { writeDocument(out, *this); });
        return {};
    }
    catch (const boost::archive::archive_exception& error)
    {
        // Archive failures alone become text here; what the blob throws, such as
        // tl::DbErrorException for bytes that do not fit, passes on to the caller.
        return documentErrorText("Document save error", error);
    }
}

juce::String MixDocument::loadFromBlob(DbBlob& blob)
{
    newDocument = false;
    try
    {
        compressedchain::readCompressed(BlobWrapper(blob), blobStartIndex(blob),
                                        [this](std::istream& in) { readDocument(in, *this); });
    }
    catch (const boost::archive::archive_exception& error)
    {
        return documentErrorText("Document load error", error);
    }
    catch (...)
    {
        // Catches what is not an archive exception, so nothing thrown while reading the blob
        // leaves this method.
        return "Document load error (generic)";
    }
    fixUpAfterLoad();
    return {};
}

void MixDocument::decodeBlobToStream(DbBlob& blob, std::ostream& out)
{
    try
    {
        compressedchain::readCompressed(BlobWrapper(blob), blobStartIndex(blob), [&out](std::istream& in) {
            std::array<char, compressedchain::bufferSize> block;
            // The last read usually fails for want of a full block, yet gcount still tells how
            // much arrived: 10000 bytes are copied as 4096, 4096 and 1808.
            while (in.read(block.data(), block.size()) || in.gcount() > 0)
                out.write(block.data(), in.gcount());
        });
    }
    catch (...)
    {
    }
}
