#include "musicdb/upgrade/StoredMixDocuments.h"

#include "musicdb/upgrade/UpgradeStep.h"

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

// Runs work in a savepoint of the transaction, so that a failure rolls back what it wrote.
template <typename Work>
bool inSavepoint(MusicDatabase& database, const ScopedTransaction& transaction, Work work)
{
    database.exec(transaction, "SAVEPOINT mix_conversion;");
    try
    {
        work();
        database.exec(transaction, "RELEASE mix_conversion;");
        return true;
    }
    catch (...)
    {
        database.exec(transaction, "ROLLBACK TO mix_conversion;");
        database.exec(transaction, "RELEASE mix_conversion;");
        return false;
    }
}
} // namespace

std::optional<int> storedMixLengthInSeconds(MusicRepository& repository, const MusicRepository::AnyLock& lock,
                                            const ScopedTransaction& transaction, juce::int64 mixId)
{
    return std::nullopt;
}

bool convertStoredMix(MusicRepository& repository, const MusicRepository::WriteLock& lock,
                      ScopedTransaction& transaction, juce::int64 mixId)
{
    return inSavepoint(repository.getDatabase(), transaction, [&] {
        const juce::String text = readDocumentText(repository, lock, transaction, mixId);
        if (text.isEmpty())
            return;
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
