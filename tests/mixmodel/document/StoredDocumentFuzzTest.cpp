// Mutants of the mix document's file and blob forms: each loads, or loads with an error text, and
// none crashes, hangs or draws a sanitizer report.
#include "mixmodel/document/BlobSizeSink.h"
#include "mixmodel/document/BlobWrapper.h"
#include "tests/mixmodel/support/MixDocumentSample.h"
#include "tests/mixmodel/support/MixFileForm.h"
#include "tests/musicdb/support/RepositoryFixture.h"
#include "tests/support/TextMutator.h"

#include <gtest/gtest.h>

namespace
{
std::string fuzzSeedXml()
{
    MixDocument document("origin");
    fillSampleMix(document, "Fuzzed");
    addLoopChain(document);
    return narrowXmlOf(document);
}

class MixBlobsFuzz : public RepositoryFixture
{
protected:
    // Stores the text as the content blob of the mix, scrambled from the blob's size as saves do.
    void storeBlob(juce::int64 mixId, const std::string& xml)
    {
        const auto produce = [&xml](std::ostream& out) { out << xml; };
        std::streamsize size = 0;
        compressedchain::writeCompressed(BlobSizeSink(size), 0, produce);
        MusicRepository::WriteLock writeLock(*repository);
        ScopedTransaction transaction(*repository);
        auto blob = repository->createMixContentBlob(writeLock, transaction, mixId, static_cast<int>(size));
        compressedchain::writeCompressed(BlobWrapper(*blob), static_cast<unsigned>(size % 18), produce);
        blob.reset();
        transaction.commit();
    }

    juce::String loadBlob(juce::int64 mixId)
    {
        MusicRepository::ReadLock readLock(*repository);
        ScopedTransaction transaction(*repository);
        MixDocument loaded{juce::String()};
        return loaded.loadFromBlob(*repository->openMixContentBlob(readLock, transaction, mixId));
    }
};
} // namespace

TEST(MixFilesFuzz, MutatedFileFormsLoadOrReportAnError)
{
    const std::string xml = fuzzSeedXml();
    const juce::File file = juce::File::getSpecialLocation(juce::File::userHomeDirectory).getChildFile("fuzz.vrk");
    TextMutator mutator(85);
    int refused = 0;
    for (int round = 0; round < 1000; ++round)
    {
        writeMixFileForm(file, mutator.mutant(xml));
        MixDocument loaded{juce::String()};
        refused += loaded.loadFromFile(file.getFullPathName()).isNotEmpty() ? 1 : 0;
    }
    // Most mutants are damage a reader must notice; some (a changed digit, a repeated blank line) are not.
    EXPECT_GT(refused, 500);
    EXPECT_LT(refused, 1000);
}

// A blob is written in a transaction of its own, as the library saves mixes: fewer rounds here.
TEST_F(MixBlobsFuzz, MutatedBlobFormsLoadOrReportAnError)
{
    const std::string xml = fuzzSeedXml();
    const juce::int64 mixId = addMix("Fuzzed");
    TextMutator mutator(1885);
    int refused = 0;
    for (int round = 0; round < 100; ++round)
    {
        storeBlob(mixId, mutator.mutant(xml));
        refused += loadBlob(mixId).isNotEmpty() ? 1 : 0;
    }
    EXPECT_GT(refused, 50);
    storeBlob(mixId, xml);
    EXPECT_EQ(loadBlob(mixId), "");
}
