#include "musicdb/database/FieldText.h"
#include "musicdb/database/MusicDatabase.h"
#include "musicdb/database/RowReaders.h"
#include "musicdb/database/ScopedTransaction.h"

juce::int64 MusicDatabase::insertCase(const tl::CaseMd& record)
{
    ScopedTransaction transaction(*this);
    exec(transaction, "INSERT INTO cases VALUES (NULL, " + recordValues(record, caseFields()) + ");");
    const juce::int64 caseId = lastInsertRowId();
    transaction.commit();
    return caseId;
}

void MusicDatabase::updateCase(const ScopedTransaction& proof, juce::int64 caseId, const tl::CaseMd& record)
{
    exec(proof, "UPDATE cases SET " + recordAssignments(record, caseFields(), casesColumns)
                    + " WHERE case_id = " + sqlSigned(caseId) + ";");
}

void MusicDatabase::getCase(juce::int64 caseId, tl::CaseMd& record)
{
    ScopedTransaction transaction(*this);
    exec(transaction, "SELECT * FROM cases WHERE case_id = " + sqlSigned(caseId) + ";", readCaseRow, &record);
}

void MusicDatabase::markCasePlayed(juce::int64 caseId, juce::int64 time)
{
    ScopedTransaction transaction(*this);
    exec(transaction, "UPDATE cases SET times_played = times_played + 1, last_played = " + sqlSigned(time)
                          + " WHERE case_id = " + sqlSigned(caseId) + ";");
    transaction.commit();
}

bool MusicDatabase::caseNameExists(const juce::String& name)
{
    return readNumber("SELECT count(case_id) FROM cases WHERE name = " + quoteSql(name) + ";") > 0;
}

void MusicDatabase::deleteCase(juce::int64 caseId)
{
    ScopedTransaction transaction(*this);
    exec(transaction, "DELETE FROM casetracks WHERE case_id = " + sqlUnsigned64(caseId) + ";");
    exec(transaction, "DELETE FROM cases WHERE case_id = " + sqlUnsigned64(caseId) + ";");
    transaction.commit();
}

juce::int64 MusicDatabase::getCaseCount()
{
    return readNumber("SELECT COUNT(case_id) FROM cases;");
}
