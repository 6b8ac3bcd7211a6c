/*
 * Stores mix documents in a library row's content blob and reads them back, checking the measured
 * size, the scrambling start and the answer to damaged bytes. Saving runs in a fixed order:
 * measure, create the blob at that size, write, release the handle, commit. Reading opens its own
 * lock and transaction afterwards, so it sees what was committed. Contents are compared as narrow
 * XML, and size and raw bytes are also taken from the database by an outside query.
 */
#include "tests/mixmodel/support/MixDocumentSample.h"
#include "tests/musicdb/support/RepositoryFixture.h"
#include "tests/support/ToolRunner.h"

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
        // The blob is created at its final size, so the size must be known before a byte is
        // written.
        const int size = document.measureBlobSize();
        auto blob = repository->createMixContentBlob(writeLock, transaction, mixId, size);
        error = document.saveToBlob(*blob);
        // Releases the blob handle while the transaction is still open, so that nothing holds the
        // row's content when the commit runs.
        blob.reset();
        transaction.commit();
        return mixId;
    }

    template <class Use>
    void withStoredBlob(juce::int64 mixId, Use use)
    {
        MusicRepository::ReadLock readLock(*repository);
        ScopedTransaction transaction(*repository);
        // The opened blob is a temporary that lives until this statement ends, so `use` must not
        // keep the reference. It is gone before the transaction and then the lock are released.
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
    // Saving to a blob ends the new state, unlike saveToFile, which leaves a document new.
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
    // The stored bytes, unscrambled by an outside reader from the blob's size modulo 18, are the
    // zlib stream of the document's narrow XML.
    MixDocument original("origin");
    fillSampleMix(original, "Scrambled");
    juce::String error;
    const juce::int64 mixId = saveIntoNewMix(original, error);
    ASSERT_EQ(error, "");
    const juce::File home = juce::File::getSpecialLocation(juce::File::userHomeDirectory);
    const juce::File stored = home.getChildFile("blob.bin");
    const juce::File unscrambled = home.getChildFile("blob.xml");
    tool("SELECT writefile('" + stored.getFullPathName().toStdString() + "', structured_ct) FROM mixes WHERE mix_id=" +
         std::to_string(mixId));
    const auto size = static_cast<int>(stored.getSize());
    ASSERT_EQ(size, original.measureBlobSize());
    // The scrambling start follows from the size: a blob of 1000 bytes would start at 1000 % 18 =
    // 10. A remainder of 5 would let a blob wrongly scrambled like a file pass this test.
    ASSERT_NE(size % 18, 5) << "the file form's start index would not tell the two apart";
    runTool("python3", {std::string(VANTRELLE_TEST_SOURCE_DIR) + "/mixmodel/support/unscramble_mix.py",
                        stored.getFullPathName().toStdString(), unscrambled.getFullPathName().toStdString(),
                        std::to_string(size % 18)});
    EXPECT_EQ(unscrambled.loadFileAsString().toStdString(), narrowXmlOf(original));
}

TEST_F(MixDocumentBlob, DamagedBlobLoadsWithAnErrorText)
{
    const juce::int64 mixId = addMix("Zeros");
    {
        MusicRepository::WriteLock writeLock(*repository);
        ScopedTransaction transaction(*repository);
        // Reserves 300 bytes and writes none of them. The returned handle is a temporary, so it is
        // released before the commit, as in saveIntoNewMix.
        repository->createMixContentBlob(writeLock, transaction, mixId, 300);
        transaction.commit();
    }
    MixDocument document{juce::String()};
    withStoredBlob(mixId, [&](DbBlob& blob) {
        EXPECT_TRUE(document.loadFromBlob(blob).startsWith("Document load error ('"));
    });
}
