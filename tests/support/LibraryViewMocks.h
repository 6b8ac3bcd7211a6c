/*
 * Supplies gmock classes for the library views and their holders, so a test can script answers and
 * check calls. Unless a test says otherwise, a mocked call has no effect and returns gmock's
 * default: false, zero, a null pointer or an empty vector. MockLibraryComponent is the exception,
 * handing out its own three view mocks. Setters and getters are not linked, so a value set through
 * one does not come back from the other.
 */
#pragma once

#include "foundation/holders/ILibraryComponent.h"
#include "foundation/holders/ITrackAnalyzerQueue.h"
#include "foundation/holders/IMixLibraryComponent.h"
#include "foundation/holders/IPanelComponents.h"
#include "foundation/holders/ITrackLibraryComponent.h"
#include "musicdb/records/MixMd.h"

#include <gmock/gmock.h>

// Stand-ins for the library views and panels that lower layers reach through VantrelleHolder.

class MockTrackLibraryComponent : public IComputerTrackLibraryComponent
{
public:
    MOCK_METHOD(void, refresh, (), (override));
    MOCK_METHOD(std::vector<juce::int64>, getSelectedTrackIds, (), (override));
    // Independent of getSelectedTrackIds: a test that returns ids there must also make this true
    // if the code under test asks both.
    MOCK_METHOD(bool, hasSelection, (), (override));
    MOCK_METHOD(void, editSelectedTracksInfo, (), (override));
    MOCK_METHOD(void, revealSelectedTrackFile, (), (override));
    MOCK_METHOD(void, selectAll, (), (override));
    MOCK_METHOD(void, deselectAll, (), (override));
    MOCK_METHOD(void, setSearchText, (const juce::String&), (override));
    MOCK_METHOD(void, clearSearch, (), (override));
    MOCK_METHOD(void, showTrack, (juce::int64), (override));
    // Null by default; code that uses the queue needs this to return one, such as a
    // MockTrackAnalyzerQueue.
    MOCK_METHOD(ITrackAnalyzerQueue*, getTrackAnalyzerQueue, (), (override));
    MOCK_METHOD(bool, isShowingUnavailableTracks, (), (override));
    MOCK_METHOD(void, setShowingUnavailableTracks, (bool), (override));
    MOCK_METHOD(bool, isImporting, (), (override));
    MOCK_METHOD(void, importDirectory, (), (override));
    MOCK_METHOD(void, importFiles, (), (override));
    // Returns at once and imports nothing, so a test that depends on imported tracks needs an
    // action here.
    MOCK_METHOD(void, importFilesAndWait, (const juce::StringArray&, bool), (override));
};

class MockTrackAnalyzerQueue : public ITrackAnalyzerQueue
{
public:
    MOCK_METHOD(void, prioritizeTracks, (const std::vector<juce::int64>&), (override));
    MOCK_METHOD(void, addTracks, (const std::vector<juce::int64>&), (override));
    MOCK_METHOD(void, refresh, (), (override));
    MOCK_METHOD(bool, isAnalyzeNotPrioritizedTracks, (), (override));
    MOCK_METHOD(void, setAnalyzeNotPrioritizedTracks, (bool), (override));
    // The listener is not stored. To fire it, a test must capture the argument with an action and
    // call it itself.
    MOCK_METHOD(lite::signals::Connection, addListener, (boost::function<void()>), (override));
};

class MockMixLibraryComponent : public IMixLibraryComponent
{
public:
    MOCK_METHOD(void, refresh, (), (override));
    // False by default, like canCloseCurrentMix below, so a test of the path where a mix is
    // created or closed must return true.
    MOCK_METHOD(bool, createNewMix, (), (override));
    MOCK_METHOD(void, editCurrentMix, (), (override));
    MOCK_METHOD(void, saveCurrentMix, (), (override));
    MOCK_METHOD(void, saveCurrentMixAs, (), (override));
    MOCK_METHOD(void, editSelectedMixInfo, (), (override));
    MOCK_METHOD(void, selectAll, (), (override));
    MOCK_METHOD(void, deselectAll, (), (override));
    MOCK_METHOD(void, saveCurrentMixRecord, (const juce::String&), (override));
    MOCK_METHOD(juce::int64, getSelectedMixId, (), (override));
    // Separate from the selected mix; both ids are 0 until a test sets them.
    MOCK_METHOD(juce::int64, getCurrentMixId, (), (override));
    MOCK_METHOD(tl::MixMd, getMixRecord, (juce::int64), (override));
    MOCK_METHOD(bool, canCloseCurrentMix, (), (override));
    MOCK_METHOD(void, deleteMixes, (const std::vector<juce::int64>&), (override));
    // A real method, because gmock has no default value for a returned reference, and code that
    // registers a listener needs a working broadcaster.
    juce::ChangeBroadcaster& getChangeBroadcaster() override { return changes; }

    // Public so that a test can send the change itself; none of the mocked methods, refresh and
    // the saves included, sends one.
    juce::ChangeBroadcaster changes;
};

// Has no query methods, so a test can only check which calls arrive and with which ids.
class MockCaseLibraryComponent : public ICaseLibraryComponent
{
public:
    MOCK_METHOD(void, refresh, (), (override));
    MOCK_METHOD(void, deleteCases, (const std::vector<juce::int64>&), (override));
    MOCK_METHOD(void, createNewCase, (), (override));
    MOCK_METHOD(void, editSelectedCaseInfo, (), (override));
    MOCK_METHOD(void, selectAll, (), (override));
    MOCK_METHOD(void, deselectAll, (), (override));
};

// A library frame whose three views are mocks of their own.
class MockLibraryComponent : public ILibraryComponent
{
public:
    // NiceMock keeps calls without an expectation from printing warnings. The views are members,
    // so pointers to them are valid only as long as this frame lives.
    testing::NiceMock<MockTrackLibraryComponent> tracks;
    testing::NiceMock<MockMixLibraryComponent> mixes;
    testing::NiceMock<MockCaseLibraryComponent> cases;

    MockLibraryComponent()
    {
        // ON_CALL sets an answer without requiring the call, and a test can still replace it, for
        // example to return null for a missing view.
        ON_CALL(*this, getTrackLibraryComponent).WillByDefault(testing::Return(&tracks));
        ON_CALL(*this, getMixLibraryComponent).WillByDefault(testing::Return(&mixes));
        ON_CALL(*this, getCaseLibraryComponent).WillByDefault(testing::Return(&cases));
    }

    // The pointer is not kept; a test that needs it must capture it.
    MOCK_METHOD(void, setMixComponent, (IMixComponent*), (override));
    MOCK_METHOD(void, deleteSelected, (), (override));
    MOCK_METHOD(bool, canDeleteSelected, (), (override));
    MOCK_METHOD(ITrackLibraryComponent*, getTrackLibraryComponent, (), (override));
    MOCK_METHOD(IMixLibraryComponent*, getMixLibraryComponent, (), (override));
    MOCK_METHOD(ICaseLibraryComponent*, getCaseLibraryComponent, (), (override));
};

// The two getters are not tied together. For a consistent holder, return the address of one
// MockLibraryComponent from the first and the address of its tracks member from the second.
class MockComputerLibraryHolderComponent : public IComputerLibraryHolderComponent
{
public:
    MOCK_METHOD(ILibraryComponent*, getLibraryComponent, (), (override));
    MOCK_METHOD(IComputerTrackLibraryComponent*, getTrackLibraryComponent, (), (override));
};

// Reporting a device as connected does not make a library appear: getLibraryComponent stays null
// until it is stubbed.
class MockDeviceLibraryHolderComponent : public IDeviceLibraryHolderComponent
{
public:
    MOCK_METHOD(void, checkDevice, (), (override));
    MOCK_METHOD(void, setDeviceConnected, (bool), (override));
    MOCK_METHOD(void, setListeningForVolumeChanges, (bool), (override));
    MOCK_METHOD(ILibraryComponent*, getLibraryComponent, (), (override));
};

class MockMixComponent : public IMixComponent
{
public:
    MOCK_METHOD(void, deleteSelected, (), (override));
    MOCK_METHOD(bool, canDeleteSelected, (), (override));
    MOCK_METHOD(bool, isSleeveShown, (), (override));
    // Does not affect isSleeveShown, so a test of toggling must script that answer for each state.
    MOCK_METHOD(void, setSleeveShown, (bool), (override));
    MOCK_METHOD(void, languageChanged, (), (override));
};

class MockMixListComponent : public IMixListComponent
{
public:
    // Zero by default, whatever selectAll was told, so code that acts on selected rows sees none.
    MOCK_METHOD(int, getNumSelectedRows, (), (override));
    MOCK_METHOD(void, selectAll, (), (override));
    MOCK_METHOD(void, deselectAll, (), (override));
    MOCK_METHOD(void, deleteSelected, (), (override));
    MOCK_METHOD(bool, canDeleteSelected, (), (override));
    MOCK_METHOD(void, addTracks, (const juce::String&), (override));
    MOCK_METHOD(void, revealSelectedTrackFile, (), (override));
    MOCK_METHOD(void, editSelectedTracksInfo, (), (override));
    MOCK_METHOD(void, languageChanged, (), (override));
    MOCK_METHOD(void, dropFileOnContent, (const juce::File&), (override));
    MOCK_METHOD(void, updatePublishButton, (bool), (override));
};

class MockPlayerComponent : public IPlayerComponent
{
public:
    MOCK_METHOD(void, deleteSelected, (), (override));
    // False by default; code that asks before deleting will not reach deleteSelected unless this
    // returns true.
    MOCK_METHOD(bool, canDeleteSelected, (), (override));
};
