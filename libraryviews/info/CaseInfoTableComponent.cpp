/*
 * Fills the named-item table with the computer library's cases: the ids come from a repository
 * query, while names, opening and deletion go through the case view. A rename changes a local copy
 * of the record, writes it back and then refreshes the case list.
 */
#include "libraryviews/info/CaseInfoTableComponent.h"

#include "libraryviews/cases/CaseLibraryComponent.h"
#include "musicdb/repository/MusicRepository.h"

namespace
{
const NamedItemInfoTableComponent::Texts caseTexts{
    "cases_button_text",           "cases",
    "remove_case_title",           "remove_cases_title",
    "remove_case_from_library_message", "remove_cases_from_library_message",
    "could_not_remove_case_title", "could_not_remove_case_message"};
constexpr int caseNameColumn = 0;
} // namespace

CaseInfoTableComponent::CaseInfoTableComponent(CaseLibraryComponent& caseLibrary)
    : NamedItemInfoTableComponent("CaseInfo", caseLibrary, caseLibrary, caseLibrary, caseTexts),
      caseLibrary(caseLibrary)
{
    // Virtual calls in a base constructor would not reach the overrides below, so the first load
    // waits until here.
    reloadIds();
    updateContentAndRepaint();
}

std::vector<juce::int64> CaseInfoTableComponent::queryIds()
{
    return getRepository().queryCaseIds(nullptr, {caseNameColumn}, 0);
}

juce::int64 CaseInfoTableComponent::getCurrentId()
{
    return caseLibrary.getCurrentCaseId();
}

void CaseInfoTableComponent::openItem(juce::int64 id)
{
    caseLibrary.openCase(id);
}

juce::String CaseInfoTableComponent::getItemName(juce::int64 id)
{
    return caseLibrary.getCaseRecord(id).name;
}

void CaseInfoTableComponent::deleteItems(const std::vector<juce::int64>& itemIds)
{
    caseLibrary.deleteCases(itemIds);
}

void CaseInfoTableComponent::setCellText(const juce::String& text, int row)
{
    const auto caseId = idOfRow(row);
    // A negative id means the row has no case to rename.
    if (caseId < 0)
        return;
    auto record = caseLibrary.getCaseRecord(caseId);
    if (text == record.name)
        return;
    auto& repository = getRepository();
    {
        // The transaction is declared after the lock and so destroyed before it, which keeps a
        // rollback under the lock. The inner scope releases both before the list is refreshed.
        const MusicRepository::WriteLock lock(repository);
        ScopedTransaction transaction(repository);
        record.name = text;
        repository.updateCase(lock, transaction, caseId, record);
        transaction.commit();
    }
    caseLibrary.refreshCaseList();
}
