/*
 * Converts the mix documents in the database from XML text to the stored mix form, one mix at a
 * time, and reads the length of those already converted. The conversion step rebuilds the mixes
 * table, then reads, loads, trims and writes back each document inside its own savepoint of the
 * run's transaction. A mix that fails is logged and counted while the others go on. The length
 * reader serves a later step and therefore expects the new form, not XML.
 */
#include "musicdb/upgrade/StoredMixDocuments.h"

// Stored documents may hold effects: their archive forms must be in the program.
#include "audioengine/archive/EffectArchive.h"
#include "mixmodel/document/MixDocument.h"
#include "foundation/logging/Logger.h"
#include "musicdb/database/SqlText.h"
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
    // The pieces are joined before they are decoded, because a UTF-8 character may lie across the
    // border between two reads of 4096 bytes.
    while (const int count = blob->read(piece, blobReadSize))
        bytes.append(piece, size_t(count));
    return bytes.toString();
}

// Runs work in a savepoint of the transaction; a failure rolls back what it wrote and ends there.
// Returns the failure's text, empty when the work was done.
template <typename Work>
juce::String inSavepoint(MusicDatabase& database, const ScopedTransaction& transaction, Work work)
{
    // A savepoint nests in the open transaction, so one failed mix can be undone without losing
    // the work done before it.
    database.exec(transaction, "SAVEPOINT mix_conversion;");
    juce::String failure;
    try
    {
        work();
    }
    catch (const std::exception& error)
    {
        failure = error.what();
    }
    catch (...)
    {
        failure = "unknown failure";
    }
    if (failure.isNotEmpty())
        database.exec(transaction, "ROLLBACK TO mix_conversion;");
    // ROLLBACK TO undoes the writes but leaves the savepoint open, so the release is needed after
    // a failure as well as after success.
    database.exec(transaction, "RELEASE mix_conversion;");
    return failure;
}

int readName(void* name, int, char** texts, char**)
{
    *static_cast<juce::String*>(name) = textFromColumn(texts[0]);
    return 0;
}

juce::String storedMixName(MusicRepository& repository, const ScopedTransaction& transaction, juce::int64 mixId)
{
    juce::String name;
    repository.getDatabase().exec(transaction, "SELECT name FROM mixes WHERE mix_id = " + sqlSigned(mixId) + ";",
                                  readName, &name);
    return name;
}
} // namespace

// Loads the blob in the stored mix form, so it must run after convertStoredMix has had its turn.
// Load errors and exceptions both become an empty result, which keeps one unreadable mix from
// ending the upgrade.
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

juce::String convertStoredMix(MusicRepository& repository, const MusicRepository::WriteLock& lock,
                              ScopedTransaction& transaction, juce::int64 mixId, const MixDocumentSave& save)
{
    return inSavepoint(repository.getDatabase(), transaction, [&] {
        const juce::String text = readDocumentText(repository, lock, transaction, mixId);
        // A mix without a document counts as done: nothing is written and no failure is returned.
        if (text.isEmpty())
            return;
        MixDocument document({});
        if (const juce::String error = document.loadFromXmlString(text, false); error.isNotEmpty())
            throw std::runtime_error(error.toStdString());
        // Must come before the measuring, since removing effects changes the size of the document.
        removeInactiveEffects(document.getTracks());
        // An SQLite blob cannot grow while it is written, so its size has to be known before it is
        // created.
        const int size = document.measureBlobSize();
        if (size <= 0)
            throw std::runtime_error("the mix document cannot be written");
        const auto blob = repository.createMixContentBlob(lock, transaction, mixId, size);
        // Throwing here makes inSavepoint roll back the newly created blob too, which brings the
        // old text back.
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
        const auto mixId = mixIds[size_t(i)];
        if (const auto failure = convertStoredMix(step.repository, step.lock, step.transaction, mixId);
            failure.isNotEmpty())
        {
            logError("Upgrade: mix " + juce::String(mixId) + " \"" + storedMixName(step.repository, step.transaction, mixId)
                     + "\" keeps its old form, which cannot be opened: " + failure);
            // The count travels back to the caller of the upgrade in its result.
            ++step.result.unconvertedMixes;
        }
        // Reports the index and not the number done: three mixes give 0, 1 and 2 of 3.
        step.report(i, count, "Processing");
    }
}
