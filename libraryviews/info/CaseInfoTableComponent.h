#pragma once

#include "libraryviews/info/NamedItemInfoTableComponent.h"

class CaseLibraryComponent;

// The case info table ("CaseInfo"): the computer library's cases by name. Two cases may share a
// name, so a rename is never refused. Message thread.
class CaseInfoTableComponent : public NamedItemInfoTableComponent
{
public:
    // caseLibrary is the computer library's case view and outlives the table.
    explicit CaseInfoTableComponent(CaseLibraryComponent& caseLibrary);

    // Renames in one transaction; a repository error rolls it back and passes through.
    void setCellText(const juce::String& text, int row) override;

protected:
    std::vector<juce::int64> queryIds() override;
    juce::int64 getCurrentId() override;
    void openItem(juce::int64 id) override;
    juce::String getItemName(juce::int64 id) override;
    void deleteItems(const std::vector<juce::int64>& itemIds) override;

private:
    CaseLibraryComponent& caseLibrary;
};
