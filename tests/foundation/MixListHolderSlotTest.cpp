/*
 * Registers a pointer in the mix list slot of VantrelleHolder, reads it back and clears it again.
 */
#include "foundation/holders/IPanelComponents.h"
#include "foundation/holders/VantrelleHolder.h"

#include <gtest/gtest.h>

TEST(HolderMixListSlot, IsNullUntilRegisteredThenTheListAndNullAgainOnceCleared)
{
    auto& holder = *VantrelleHolder::getInstance();
    EXPECT_EQ(VantrelleHolder::getMixListComponent(), nullptr);

    int standIn = 0;
    auto* const list = reinterpret_cast<IMixListComponent*>(&standIn); // compared, never used
    holder.setMixListComponent(list);
    EXPECT_EQ(VantrelleHolder::getMixListComponent(), list);

    // A list that goes away before the holder can clear its slot like this, so the getter does not
    // hand out a dangling pointer.
    holder.setMixListComponent(nullptr);
    EXPECT_EQ(VantrelleHolder::getMixListComponent(), nullptr);

    juce::DeletedAtShutdown::deleteAll();
}
