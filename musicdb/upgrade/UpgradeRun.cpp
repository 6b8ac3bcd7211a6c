/*
 * Upgrades a library file in place, from its stored version to the current one. The version is
 * checked first, then the file's condition, and only then are the lock and transaction taken under
 * which the steps run. All steps share that transaction, which is committed once after the last of
 * them. The public entry wraps other standard exceptions in the upgrade exception.
 */
#include "musicdb/database/DatabaseFile.h"
#include "musicdb/database/DbExceptions.h"
#include "musicdb/database/MusicSchema.h"
#include "musicdb/upgrade/UpgradeChecks.h"
#include "musicdb/upgrade/UpgradeStep.h"

#include <sqlite3.h>

namespace
{
// Older steps write texts in double quotes, which SQLite reads as texts only while the connection
// allows it; builds differ in their default.
void allowDoubleQuotedTexts(MusicDatabase& database)
{
    sqlite3_db_config(database.getConnection(), SQLITE_DBCONFIG_DQS_DML, 1, nullptr);
}

// A file at 675 starts with the step at index 9 and is then marked 676. The version is set in the
// same transaction as the step's changes, so the two are committed together. The table of steps
// must reach up to currentVersion; a file already there runs none.
void runSteps(UpgradeStepContext& context, int fromVersion)
{
    for (int version = fromVersion; version < MusicSchema::currentVersion; ++version)
    {
        context.title = upgradeStepTitle(version);
        context.report(0, 1, "Initializing");
        upgradeSteps()[size_t(version - firstUpgradableVersion)](context);
        context.repository.setVersion(context.transaction, version + 1);
        context.report(1, 1, "Finalizing");
    }
}
} // namespace

// The run from the checks to the compaction; statement failures come out as they are.
MusicRepository::UpgradeResult MusicRepository::upgradeFile(tl::IConvert& sink, const juce::String& path,
                                                             const juce::String& deviceFolder, bool isDevice)
{
    MusicRepository repository(path, 0);
    // Set before the steps run, because the index column step compares with a double-quoted text.
    allowDoubleQuotedTexts(repository.getDatabase());
    const int version = repository.getVersion();
    if (version > MusicSchema::currentVersion)
        throw tl::DbTooNewException();
    if (version < firstUpgradableVersion)
        throw tl::DbTooOldException();
    refuseReadOnlyFile(repository.getDatabase(), path);
    refuseDamagedFile(repository.getDatabase(), path);

    WriteLock writeLock(repository);
    ScopedTransaction transaction(repository);
    // The values follow the order of the fields in UpgradeStepContext; the title is filled in for
    // each step.
    UpgradeStepContext context{repository, writeLock, transaction, sink, deviceFolder, isDevice, {}, {}};
    runSteps(context, version);
    transaction.commit();
    // Compacting needs the transaction ended.
    repository.getDatabase().exec(transaction, "VACUUM;");
    repository.flush();
    return context.result;
}

MusicRepository::UpgradeResult MusicRepository::upgrade(tl::IConvert& sink, const juce::String& path,
                                                        const juce::String& deviceFolder, bool isDevice)
{
    // A library that does not exist is no failure: the result is a default one.
    if (!DatabaseFile::exists(path))
        return {};
    try
    {
        return upgradeFile(sink, path, deviceFolder, isDevice);
    }
    catch (const tl::DbUpgradeException&)
    {
        // Passed on as it is, so that its message is not wrapped a second time below.
        throw;
    }
    catch (const std::exception& failure)
    {
        throw tl::DbUpgradeException(("Upgrading the library " + path + " failed: " + failure.what()).toStdString());
    }
}
