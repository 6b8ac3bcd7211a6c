#include "mixmodel/document/BlobWrapper.h"
#include "mixmodel/document/MixDocumentObfuscatorFilter.h"
#include "tests/mixmodel/support/MixDocumentSample.h"
#include "tests/musicdb/support/RepositoryFixture.h"

#include <boost/iostreams/filtering_stream.hpp>
#include <gtest/gtest.h>

#include <sstream>

namespace
{
class MixDocumentBlob : public RepositoryFixture
{
protected:
    // Saves the document into the content blob of a new mix, as the library saves mixes.
    juce::int64 saveIntoNewMix(MixDocument& document, juce::String& error)
    {
        const juce::int64 mixId = addMix("Stored mix");
        MusicRepository::WriteLock writeLock(*repository);
        ScopedTransaction transaction(*repository);
        const int size = document.measureBlobSize();
        auto blob = repository->createMixContentBlob(writeLock, transaction, mixId, size);
        error = document.saveToBlob(*blob);
        blob.reset();
        transaction.commit();
        return mixId;
    }

    template <class Use>
    void withStoredBlob(juce::int64 mixId, Use use)
    {
        MusicRepository::ReadLock readLock(*repository);
        ScopedTransaction transaction(*repository);
        use(*repository->openMixContentBlob(readLock, transaction, mixId));
    }
};
} // namespace

TEST_F(MixDocumentBlob, StoredBlobHasTheMeasuredSizeAndLoadsBack)
{
    MixDocument original("origin");
    fillSampleMix(original, juce::String::fromUTF8("Mélange stocké"));
    juce::String error;
    const juce::int64 mixId = saveIntoNewMix(original, error);
    EXPECT_EQ(error, "");
    EXPECT_FALSE(original.isNew());
    EXPECT_EQ(tool("SELECT length(structured_ct) FROM mixes WHERE mix_id=" + std::to_string(mixId)),
              std::to_string(original.measureBlobSize()));

    MixDocument loaded{juce::String()};
    withStoredBlob(mixId, [&](DbBlob& blob) { EXPECT_EQ(loaded.loadFromBlob(blob), ""); });
    EXPECT_FALSE(loaded.isNew());
    EXPECT_EQ(narrowXmlOf(loaded), narrowXmlOf(original));

    std::ostringstream decoded;
    withStoredBlob(mixId, [&](DbBlob& blob) { original.decodeBlobToStream(blob, decoded); });
    EXPECT_EQ(decoded.str(), narrowXmlOf(original));
}

TEST_F(MixDocumentBlob, BlobStartsScramblingAtItsSizeModulo18)
{
    // 35 zero bytes through the scrambler started as a 35-byte blob starts it: the key shows.
    const juce::int64 mixId = addMix("Key");
    {
        MusicRepository::WriteLock writeLock(*repository);
        ScopedTransaction transaction(*repository);
        auto blob = repository->createMixContentBlob(writeLock, transaction, mixId, 35);
        boost::iostreams::filtering_ostream out;
        out.push(MixDocumentScrambler(4096, static_cast<unsigned>(blob->getSize()) % 18));
        out.push(BlobWrapper(*blob));
        out << std::string(35, '\0');
        out.reset();
        blob.reset();
        transaction.commit();
    }
    const std::string hex = tool("SELECT hex(structured_ct) FROM mixes WHERE mix_id=" + std::to_string(mixId));
    ASSERT_EQ(hex.size(), 70u);
    EXPECT_EQ(hex.substr(0, 2), "71"); // 'q', the key's character at index 1
    for (const std::size_t unchanged : {8u, 17u, 26u})
        EXPECT_EQ(hex.substr(unchanged * 2, 2), "00") << "byte " << unchanged;
}

TEST_F(MixDocumentBlob, DamagedBlobLoadsWithAnErrorText)
{
    const juce::int64 mixId = addMix("Zeros");
    {
        MusicRepository::WriteLock writeLock(*repository);
        ScopedTransaction transaction(*repository);
        repository->createMixContentBlob(writeLock, transaction, mixId, 300);
        transaction.commit();
    }
    MixDocument document{juce::String()};
    withStoredBlob(mixId, [&](DbBlob& blob) {
        EXPECT_TRUE(document.loadFromBlob(blob).startsWith("Document load error ('"));
    });
}
