#pragma once

#include "foundation/holders/IMixLibraryComponent.h"
#include "libraryviews/BaseLibraryComponent.h"
#include "musicdb/records/CaseMd.h"

#include <memory>
#include <vector>

class CaseTableComponent;
class ICaseTabRoutes;

// The case tab of a library frame: the cases of its library in the order of one sortable column,
// the open case (whose tracks the case list window shows) and the case operations. Every change of
// the list or of the open case sends a change message. The search field is not used for cases.
// The computer and device sides add their drop rules. Message thread.
class CaseLibraryComponent : public BaseLibraryComponent,
                             public juce::ChangeBroadcaster,
                             public juce::ChangeListener,
                             public juce::DragAndDropTarget,
                             public ICaseLibraryComponent
{
public:
    explicit CaseLibraryComponent(MusicRepository& repository);
    ~CaseLibraryComponent() override;

    CustomTableListComponent* getTable() override;
    CaseTableComponent& getCaseTable() { return *table; }
    void setRoutes(ICaseTabRoutes* frameRoutes) { routes = frameRoutes; }

    void refreshCaseList();
    void refreshAndRepaint();
    void refresh() override { refreshAndRepaint(); }
    const std::vector<juce::int64>& getCaseIds() const { return caseIds; }
    // The cases column code (0 "name" ... 14) and direction of the list order; refreshes.
    void setSort(int caseColumn, bool ascending);

    juce::int64 getCurrentCaseId() const { return currentCaseId; }
    // Marks the case played when it was not the open one, opens it, and shows the case list window.
    void openCase(juce::int64 caseId);
    tl::CaseMd getCaseRecord(juce::int64 caseId);
    std::vector<juce::int64> getSelectedCaseIds();

    // A case named from "case_name_start", the next free number (two digits at least) and
    // "case_name_end"; it becomes the open case.
    void createNewCase() override;
    // Throws what the repository throws; the list is refreshed only when every case went.
    void deleteCases(const std::vector<juce::int64>& ids) override;
    // Every case gets the rating in one transaction; the library is flushed and the list refreshed.
    void rateCases(const std::vector<juce::int64>& ids, int rating);
    // The metadata dialog over the selected cases, stepping through the list; OK refreshes the list.
    void editSelectedCaseInfo() override;
    void selectAll() override;
    void deselectAll() override;

    // Whether the library is the computer's (the side with double click and the context menu).
    bool isComputerLibrary() const;

    void changeListenerCallback(juce::ChangeBroadcaster* source) override;

    // Descriptions from the other library; while one hovers the table shows its drag highlight.
    bool isInterestedInDragSource(const SourceDetails& details) override;
    void itemDragEnter(const SourceDetails& details) override;
    void itemDragExit(const SourceDetails& details) override;
    void itemDropped(const SourceDetails& details) override;

protected:
    // Which descriptions the side accepts, and what it does with one dropped.
    virtual bool acceptsDescription(const juce::String& description) = 0;
    virtual void dropDescription(const SourceDetails& details) = 0;
    void setDragHighlight(bool on);

    ICaseTabRoutes* routes = nullptr;

private:
    std::unique_ptr<CaseTableComponent> table;
    std::vector<juce::int64> caseIds;
    juce::int64 currentCaseId = -1;
    int sortColumn = 0;
    bool sortAscending = true;
};
