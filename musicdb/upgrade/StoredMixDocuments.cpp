#include "musicdb/upgrade/StoredMixDocuments.h"

// Stored documents may hold effects: their archive forms must be in the program.
#include "audioengine/archive/EffectArchive.h"
#include "mixmodel/document/MixDocument.h"
#include "musicdb/upgrade/InactiveEffects.h"
#include "musicdb/upgrade/UpgradeStep.h"

#include <stdexcept>

namespace
{
constexpr int blobReadSize = 4096;

// The document as older files stored it: XML text in UTF-8.
juce::String readDocumentText(MusicRepository& repository, const MusicRepository::AnyLock& lock,
                              const ScopedTransaction& transaction, juce::int64 mixId)
{
    const auto blob = repository.openMixContentBlob(lock, transaction, mixId);
    juce::MemoryBlock bytes;
    char piece[blobReadSize];
    while (const int count = blob->read(piece, blobReadSize))
        bytes.append(piece, size_t(count));
    return bytes.toString();
}

// Runs work in a savepoint of the transaction; a failure rolls back what it wrote and ends there.
template <typename Work>
void inSavepoint(MusicDatabase& database, const ScopedTransaction& transaction, Work work)
{
    database.exec(transaction, "SAVEPOINT mix_conversion;");
    try
    {
        work();
        database.exec(transaction, "RELEASE mix_conversion;");
    }
    catch (...)
    {
        database.exec(transaction, "ROLLBACK TO mix_conversion;");
        database.exec(transaction, "RELEASE mix_conversion;");
    }
}
} // namespace

std::optional<int> storedMixLengthInSeconds(MusicRepository& repository, const MusicRepository::AnyLock& lock,
                                            const ScopedTransaction& transaction, juce::int64 mixId)
{
    try
    {
        MixDocument document({});
        const auto blob = repository.openMixContentBlob(lock, transaction, mixId);
        if (document.loadFromBlob(*blob).isNotEmpty())
            return std::nullopt;
        return document.getLengthInSeconds();
    }
    catch (...)
    {
        return std::nullopt;
    }
}

juce::String saveMixDocument(MixDocument& document, DbBlob& blob)
{
    return document.saveToBlob(blob);
}

void convertStoredMix(MusicRepository& repository, const MusicRepository::WriteLock& lock,
                      ScopedTransaction& transaction, juce::int64 mixId, const MixDocumentSave& save)
{
    inSavepoint(repository.getDatabase(), transaction, [&] {
        const juce::String text = readDocumentText(repository, lock, transaction, mixId);
        if (text.isEmpty())
            return;
        MixDocument document({});
        if (document.loadFromXmlString(text, false).isNotEmpty())
            return;
        removeInactiveEffects(document.getTracks());
        const int size = document.measureBlobSize();
        if (size <= 0)
            throw std::runtime_error("the mix document cannot be written");
        const auto blob = repository.createMixContentBlob(lock, transaction, mixId, size);
        if (const juce::String error = save(document, *blob); error.isNotEmpty())
            throw std::runtime_error(error.toStdString());
    });
}

void convertMixDocuments(UpgradeStepContext& step)
{
    step.repository.rebuildMixesTable(step.transaction);
    const auto mixIds = step.repository.queryMixIds(nullptr, {}, 0);
    const int count = int(mixIds.size());
    if (count > 0)
        step.report(0, count, "Initializing");
    for (int i = 0; i < count; ++i)
    {
        convertStoredMix(step.repository, step.lock, step.transaction, mixIds[size_t(i)]);
        step.report(i, count, "Processing");
    }
}
