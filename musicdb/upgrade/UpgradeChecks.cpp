/*
 * Refuses a library that is read-only or damaged before the upgrade changes it. Both checks work
 * on the open connection and end in one helper that throws with the path and the cause.
 */
#include "musicdb/upgrade/UpgradeChecks.h"

#include "musicdb/database/DbExceptions.h"
#include "musicdb/database/ScopedTransaction.h"
#include "musicdb/database/SqlText.h"

#include <sqlite3.h>

namespace
{
// The integrity check stops after this many findings; the first few name the damage well enough.
constexpr int reportedFindings = 5;

int collectFinding(void* findings, int, char** texts, char**)
{
    static_cast<juce::StringArray*>(findings)->add(textFromColumn(texts[0]));
    return 0;
}

[[noreturn]] void refuse(const juce::String& path, const juce::String& cause)
{
    throw tl::DbUpgradeException(("The library " + path + " cannot be upgraded and was left unchanged: " + cause)
                                     .toStdString());
}
} // namespace

void refuseReadOnlyFile(MusicDatabase& database, const juce::String& path)
{
    // SQLite answers 1 for read-only, 0 for writable and -1 for an unknown database name.
    if (sqlite3_db_readonly(database.getConnection(), "main") == 1)
        refuse(path, "the file is read-only");
}

void refuseDamagedFile(MusicDatabase& database, const juce::String& path)
{
    juce::StringArray findings;
    try
    {
        // Lives only inside the try block, so it has ended before the upgrade opens its own
        // transaction.
        ScopedTransaction transaction(database);
        database.exec(transaction, "PRAGMA integrity_check(" + juce::String(reportedFindings) + ");", collectFinding,
                      &findings);
    }
    catch (const std::exception& failure)
    {
        refuse(path, juce::String("the file is damaged (") + failure.what() + ")");
    }
    // An intact file gives exactly one row, "ok"; no rows at all also counts as damage.
    if (findings != juce::StringArray("ok"))
        refuse(path, "the file is damaged (" + findings.joinIntoString("; ") + ")");
}
