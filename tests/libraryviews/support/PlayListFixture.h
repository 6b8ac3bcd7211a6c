#pragma once

#include "analysis/discid/DiscIdManager.h"
#include "foundation/holders/VantrelleHolder.h"
#include "libraryviews/cases/ComputerCaseLibraryComponent.h"
#include "libraryviews/frames/LibraryComponent.h"
#include "libraryviews/mixes/ComputerMixLibraryComponent.h"
#include "libraryviews/mixlist/MixListComponent.h"
#include "libraryviews/mixlist/PlayList.h"
#include "libraryviews/tracks/ComputerTrackLibraryComponent.h"
#include "mixeditor/sequencer/MixSequencerComponent.h"
#include "mixeditor/timeline/ChannelLayoutComponent.h"
#include "mixmodel/undo/JuceUndoManager.h"
#include "musicdb/discid/DiscIdDictionary.h"
#include "tests/libraryviews/support/TableEvents.h"
#include "tests/mixeditor/support/DeferredDeletions.h"
#include "tests/mixeditor/support/SequencerClips.h"
#include "tests/mixeditor/support/ToneTrackMix.h"
#include "tests/support/EditableMountTable.h"
#include "tests/support/RecordingBoxesAndMenus.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

// The computer mix tab with the open-mix flows recorded: a new mix gets the id 77, an opened mix is
// only noted.
class RecordingMixTab : public ComputerMixLibraryComponent
{
public:
    using ComputerMixLibraryComponent::ComputerMixLibraryComponent;

    bool createNewMix() override
    {
        ++newMixes;
        setCurrentMixId(77);
        return true;
    }
    void openMix(juce::int64 mixId) override { openedMixes.push_back(mixId); }

    int newMixes = 0;
    std::vector<juce::int64> openedMixes;
};

// A computer library frame over the test's library with the recording mix tab.
class PlayListFrame : public LibraryComponent
{
public:
    PlayListFrame(MusicRepository& repository, DiscIdManager& discIds)
    {
        setTabs(std::make_unique<ComputerTrackLibraryComponent>(repository, discIds),
                std::make_unique<RecordingMixTab>(repository), std::make_unique<ComputerCaseLibraryComponent>(repository));
    }

    RecordingMixTab& mixTab() { return static_cast<RecordingMixTab&>(*getMixTab()); }
};

// The mix list window (600 x 300, its play list 430 wide) over a mix sequencer that shows mixes of
// sox-made tone tracks of the current library, with the main window's switches to the mix view
// counted, and boxes and menus the test answers. JuceSetUp makes JUCE ready (a GUI initialiser, or a
// window test process).
template <class JuceSetUp>
class PlayListFixture : public WithToneTracks<SequencerClips>
{
protected:
    PlayListFixture()
    {
        JuceUndoManager::getInstance()->clearUndoHistory();
        sequencer.initialise(false);
        sequencer.setSize(1000 + SequencerComponent::volumeStripWidth, 300);
        if (auto* holder = VantrelleHolder::getInstance())
            holder->setMixSequencerComponent(static_cast<SequencerComponent*>(&sequencer));
        window = std::make_unique<MixListComponent>(frame, sequencer, [this] { ++mixViewShown; });
        window->setSize(600, 300);
    }
    ~PlayListFixture() override
    {
        window.reset();
        runDeferredDeletions();
        if (auto* holder = VantrelleHolder::getInstance())
            holder->setMixSequencerComponent(nullptr);
    }

    // A mix of tone tracks of 2 s, one after the other; their library ids in timeline order.
    std::vector<juce::int64> showTracks(int count)
    {
        std::vector<ToneSpan> spans;
        for (int i = 0; i < count; ++i)
            spans.push_back({2.0 * i, 2});
        sequencer.setDocument(this->toneMix(spans));
        return blockTrackIds();
    }

    // The library ids of the layout's track blocks in timeline order.
    std::vector<juce::int64> blockTrackIds()
    {
        std::vector<PositionedComponent*> blocks;
        layout().collectComponents(layout().getLane(1), blocks, IPositionedComponent::trackItem);
        std::vector<juce::int64> ids;
        for (auto* block : blocks)
            ids.push_back(dynamic_cast<AudioClip&>(*block->getPositionedEvent()).getLibraryId());
        return ids;
    }

    std::vector<int> selectedRows()
    {
        std::vector<int> rows;
        const auto set = list().getSelectedRows();
        for (int i = 0; i < set.size(); ++i)
            rows.push_back(set[i]);
        return rows;
    }

    void selectRows(const std::vector<int>& rows)
    {
        juce::SparseSet<int> set;
        for (const int row : rows)
            set.addRange({row, row + 1});
        list().getTableListBox().setSelectedRows(set, juce::sendNotification);
    }

    // A point in the list (its own coordinates) at the given height inside the row (0 .. 1).
    juce::Point<int> pointInRow(int row, float height = 0.25f)
    {
        auto& listBox = list().getTableListBox();
        const auto bounds = listBox.getRowPosition(row, true);
        return list().getLocalPoint(&listBox, juce::Point<int>(40, bounds.getY() + int(bounds.getHeight() * height)));
    }

    // A drag of the description moved to the point and dropped there; from the list's own rows when
    // fromOwnRows is set.
    void dropAt(const juce::String& description, juce::Point<int> at, bool fromOwnRows = false)
    {
        const juce::DragAndDropTarget::SourceDetails details{
            description, fromOwnRows ? &list().getTableListBox() : nullptr, at};
        list().itemDragEnter(details);
        list().itemDragMove(details);
        list().itemDropped(details);
    }

    juce::String tracksDescription(const std::vector<juce::int64>& ids, const juce::String& source = "computer")
    {
        juce::String text = "<tracks source=\"" + source + "\">";
        for (const auto id : ids)
            text << "<track localID=\"" << id << "\"/>";
        return text + "</tracks>";
    }

    PlayList& list() { return window->getPlayList(); }
    ChannelLayoutComponent& layout() { return dynamic_cast<ChannelLayoutComponent&>(*sequencer.getChannelLayout()); }
    static JuceUndoManager& undo() { return *JuceUndoManager::getInstance(); }

    JuceSetUp juceSetUp;
    RecordingBoxesAndMenus boxes;
    EditableMountTable mounts;
    DiscIdDictionary volumes{mounts};
    DiscIdManager discIds{volumes};
    MixSequencerComponent sequencer{&this->manager};
    PlayListFrame frame{*this->repository, discIds};
    int mixViewShown = 0;
    std::unique_ptr<MixListComponent> window;
};
