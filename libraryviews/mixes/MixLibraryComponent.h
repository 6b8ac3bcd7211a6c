#pragma once

#include "foundation/holders/IMixLibraryComponent.h"
#include "foundation/signals/ScopedConnection.h"
#include "libraryviews/BaseLibraryComponent.h"
#include "mixmodel/transport/PositionAudioProcess.h"
#include "musicdb/records/MixMd.h"

#include <functional>
#include <memory>
#include <vector>

class MixComponent;
class MixTableComponent;

// The mix tab of a library frame: the mixes of its library in the order of one mixes column (numbered
// as mixColumnName numbers them), shown in a MixTableComponent, and the id of the mix open in the mix
// editor (only the computer view ever has one). Sends a change message whenever the rows, the open
// mix or a mix record changed. The variants differ in the drops they take. Message thread only.
class MixLibraryComponent : public BaseLibraryComponent,
                            public IMixLibraryComponent,
                            public juce::ChangeBroadcaster,
                            public juce::DragAndDropTarget
{
public:
    explicit MixLibraryComponent(MusicRepository& repository);
    ~MixLibraryComponent() override;

    // Every mix of the library ordered by sortField in sortAscending's direction; then a change message.
    void refreshMixList();
    const std::vector<juce::int64>& getRows() const { return rows; }
    int getSortField() const { return sortField; }
    bool isSortAscending() const { return sortAscending; }
    void setSort(int mixColumn, bool ascending);
    bool isComputerLibrary() const;

    // The mix panel whose sequencer edits the open mix; its stream's starts count plays (null: none).
    void setMixComponent(MixComponent* panel);
    // A start (Play) in the mix view counts the open mix's play once per opening.
    void onPlayModeChanged(PositionAudioProcess::PlayMode mode);
    // A mix was opened: its next start in the mix view counts again.
    void resetPlayCounted() { playCounted = false; }

    std::vector<juce::int64> getSelectedMixIds();
    // Empties the editor when id is the open mix: a new empty document, no open mix, a cleared panel.
    void closeMixIfCurrent(juce::int64 mixId);
    void setCurrentMixId(juce::int64 mixId);
    // Opens the mix into the editor: the computer view's open flow; the base opens nothing.
    virtual void openMix(juce::int64) {}
    // Where descriptions of other kinds (cases, tracks) that the frame's other tabs take are handed.
    void setFrameDropHandler(std::function<void(const juce::String& description)> handler);

    // BaseLibraryComponent.
    CustomTableListComponent* getTable() override;
    MixTableComponent* getMixTable() { return table.get(); }

    // IMixLibraryComponent. The open mix's flows (new, open, save) belong to the computer view; here a
    // view without them: nothing is created, saved or edited, and the open mix may always close.
    void refresh() override { refreshMixList(); }
    bool createNewMix() override { return false; }
    void editCurrentMix() override {}
    void saveCurrentMix() override {}
    void saveCurrentMixAs() override {}
    void saveCurrentMixRecord(const juce::String&) override {}
    bool canCloseCurrentMix() override { return true; }
    void editSelectedMixInfo() override;
    void selectAll() override;
    void deselectAll() override;
    juce::int64 getSelectedMixId() override;
    juce::int64 getCurrentMixId() override { return currentMixId; }
    tl::MixMd getMixRecord(juce::int64 mixId) override;
    juce::ChangeBroadcaster& getChangeBroadcaster() override { return *this; }
    // Under one write lock each mix, its mix tracks and its image go, the open one leaving the editor;
    // then the list is read again. Throws what the library throws.
    void deleteMixes(const std::vector<juce::int64>& mixIds) override;

    // Drops: the variant says which descriptions it takes (acceptsDescription) and what a drop does.
    bool isInterestedInDragSource(const SourceDetails& details) override;
    void itemDragEnter(const SourceDetails& details) override;
    void itemDragExit(const SourceDetails& details) override;
    void itemDropped(const SourceDetails& details) override;

protected:
    virtual bool acceptsDescription(const juce::String& description) = 0;
    virtual void dropDescription(const juce::String& description) = 0;
    // Hands the description to the frame's other tabs.
    void handOn(const juce::String& description);
    // The mix panel set by setMixComponent, or null.
    MixComponent* getMixComponent() const { return mixComponent; }
    // The list box's drag-over highlight on or off, the table repainted.
    void setDragHighlight(bool on);

private:
    std::vector<juce::int64> rows;
    juce::int64 currentMixId = -1;
    int sortField = 0;
    bool sortAscending = true;
    bool playCounted = false;
    MixComponent* mixComponent = nullptr;
    lite::signals::ScopedConnection playModeConnection;
    std::function<void(const juce::String&)> frameDropHandler;
    std::unique_ptr<MixTableComponent> table;
};
