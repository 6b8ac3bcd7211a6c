/*
 * Registers mocks in VantrelleHolder and checks what its static getters and refreshLibraryViews
 * make of them. The library, the track library and the analyser queue have no slot set here: they
 * are reached through the registered computer holder component. Each test ends by deleting the
 * holder while the mocks still exist, so the next test starts with empty slots.
 */
#include "foundation/holders/LibraryViews.h"
#include "foundation/holders/VantrelleHolder.h"
#include "tests/support/LibraryViewMocks.h"

#include <gtest/gtest.h>

using testing::NiceMock;
using testing::Return;

TEST(HolderLibrarySlots, EachSlotIsNullUntilRegisteredAndThenTheRegisteredObject)
{
    auto& holder = *VantrelleHolder::getInstance();
    EXPECT_EQ(VantrelleHolder::getComputerLibraryHolderComponent(), nullptr);
    EXPECT_EQ(VantrelleHolder::getDeviceLibraryHolderComponent(), nullptr);
    EXPECT_EQ(VantrelleHolder::getMixComponent(), nullptr);
    EXPECT_EQ(VantrelleHolder::getPlayerComponent(), nullptr);
    // The last three getters go through the computer holder component, so they have to give null
    // while that is not registered.
    EXPECT_EQ(VantrelleHolder::getComputerLibraryComponent(), nullptr);
    EXPECT_EQ(VantrelleHolder::getComputerTrackLibraryComponent(), nullptr);
    EXPECT_EQ(VantrelleHolder::getTrackAnalyzerQueue(), nullptr);

    NiceMock<MockComputerLibraryHolderComponent> computer;
    NiceMock<MockDeviceLibraryHolderComponent> device;
    NiceMock<MockMixComponent> mixPanel;
    NiceMock<MockPlayerComponent> playerPanel;
    NiceMock<MockLibraryComponent> library;
    auto* const queue = reinterpret_cast<ITrackAnalyzerQueue*>(&library); // compared, never used
    // These answers form the chain the getters follow: the computer component gives the library
    // and its tracks, and the tracks give the queue. ON_CALL only sets the answer and does not
    // demand a call.
    ON_CALL(computer, getLibraryComponent).WillByDefault(Return(&library));
    ON_CALL(computer, getTrackLibraryComponent).WillByDefault(Return(&library.tracks));
    ON_CALL(library.tracks, getTrackAnalyzerQueue).WillByDefault(Return(queue));

    holder.setComputerLibraryHolderComponent(&computer);
    holder.setDeviceLibraryHolderComponent(&device);
    holder.setMixComponent(&mixPanel);
    holder.setPlayerComponent(&playerPanel);

    EXPECT_EQ(VantrelleHolder::getComputerLibraryHolderComponent(), &computer);
    EXPECT_EQ(VantrelleHolder::getDeviceLibraryHolderComponent(), &device);
    EXPECT_EQ(VantrelleHolder::getMixComponent(), &mixPanel);
    EXPECT_EQ(VantrelleHolder::getPlayerComponent(), &playerPanel);
    EXPECT_EQ(VantrelleHolder::getComputerLibraryComponent(), &library);
    EXPECT_EQ(VantrelleHolder::getComputerTrackLibraryComponent(), &library.tracks);
    EXPECT_EQ(VantrelleHolder::getTrackAnalyzerQueue(), queue);

    juce::DeletedAtShutdown::deleteAll();
}

TEST(HolderLibrarySlots, RefreshLibraryViewsRefreshesTheDeviceViewsOnlyWhileTheDeviceLibraryExists)
{
    auto& holder = *VantrelleHolder::getInstance();
    NiceMock<MockComputerLibraryHolderComponent> computer;
    NiceMock<MockDeviceLibraryHolderComponent> device;
    NiceMock<MockLibraryComponent> computerLibrary, deviceLibrary;
    ON_CALL(computer, getLibraryComponent).WillByDefault(Return(&computerLibrary));
    holder.setComputerLibraryHolderComponent(&computer);
    holder.setDeviceLibraryHolderComponent(&device);

    // refreshLibraryViews runs twice below. The computer views are refreshed both times, the
    // device views only the second time, when their library exists.
    for (auto* library : {&computerLibrary, &deviceLibrary})
    {
        EXPECT_CALL(library->tracks, refresh).Times(library == &computerLibrary ? 2 : 1);
        EXPECT_CALL(library->cases, refresh).Times(library == &computerLibrary ? 2 : 1);
        EXPECT_CALL(library->mixes, refresh).Times(library == &computerLibrary ? 2 : 1);
    }
    // Two WillOnce clauses also demand exactly two calls, one for each refresh. Code that asked
    // for the device library once to test it and again to use it would break this expectation.
    EXPECT_CALL(device, getLibraryComponent).WillOnce(Return(nullptr)).WillOnce(Return(&deviceLibrary));

    // The expectations above have to be set before this first call, as googlemock counts only the
    // calls made after them.
    refreshLibraryViews(); // no device library yet
    refreshLibraryViews();

    juce::DeletedAtShutdown::deleteAll();
}
