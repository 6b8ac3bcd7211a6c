/*
 * Reads and writes the rows of the cases table, and removes a case's casetracks rows along with
 * it. Writing a record goes through shared helpers that take the table name and the list of case
 * fields.
 */
#include "musicdb/database/RecordStatements.h"
#include "musicdb/database/RowReaders.h"

juce::int64 MusicDatabase::insertCase(const tl::CaseMd& record)
{
    return insertRecord(*this, "cases", record, caseFields());
}

void MusicDatabase::updateCase(const ScopedTransaction& proof, juce::int64 caseId, const tl::CaseMd& record)
{
    updateRecord(*this, proof, "cases", caseId, record, caseFields(), casesColumns);
}

void MusicDatabase::getCase(juce::int64 caseId, tl::CaseMd& record)
{
    ScopedTransaction transaction(*this);
    // When no row has the identifier, the callback does not run and record keeps what it held; the
    // caller is not told.
    exec(transaction, "SELECT * FROM cases WHERE case_id = " + sqlSigned(caseId) + ";", readCaseRow, &record);
}

void MusicDatabase::markCasePlayed(juce::int64 caseId, juce::int64 time)
{
    markRecordPlayed(*this, "cases", casesColumns, caseId, time);
}

bool MusicDatabase::caseNameExists(const juce::String& name)
{
    return readNumber("SELECT count(case_id) FROM cases WHERE name = " + quoteSql(name) + ";") > 0;
}

void MusicDatabase::deleteCase(juce::int64 caseId)
{
    ScopedTransaction transaction(*this);
    // Both deletions share one transaction, and the commit is reached only when neither has
    // thrown.
    exec(transaction, "DELETE FROM casetracks WHERE case_id = " + sqlUnsigned64(caseId) + ";");
    exec(transaction, "DELETE FROM cases WHERE case_id = " + sqlUnsigned64(caseId) + ";");
    transaction.commit();
}

juce::int64 MusicDatabase::getCaseCount()
{
    return readNumber("SELECT COUNT(case_id) FROM cases;");
}
