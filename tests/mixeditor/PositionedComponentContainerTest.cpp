// The registry of blocks: twins, the block of an event, detached blocks, and a block's lifetime.
#include "tests/mixeditor/support/BlockFixture.h"

#include <gtest/gtest.h>

namespace block_registry
{
using Type = IPositionedComponent::Type;

// Blocks enter the registry when they are constructed and leave it when destroyed, so a test needs
// no call to register them. The registry is a single instance shared by the tests, and every block
// made here must be gone before the event it points at.
class BlockRegistry : public BlockFixture
{
protected:
    PositionedComponentContainer& registry = *PositionedComponentContainer::getInstance();

    // A block of the event that sits on no lane.
    PositionedComponent* parentless(PositionedEvent* event, const juce::String& name)
    {
        // The caller has to hold the result in a unique_ptr or leave it to deleteDetached(), which
        // finds it through the registry.
        return new PositionedComponent(name, &layout, event, juce::Colours::red, Type::transitionItem, false);
    }
};

// The lookup works from either side of a pair and gives null for a block that is alone with its
// event. The list for an event holds the blocks in the order they were made.
TEST_F(BlockRegistry, TwinsAreTheOtherBlocksOfTheSameEvent)
{
    auto& onLane = addBlock(Type::transitionItem, 0, 1000);
    auto& other = addBlock(Type::transitionItem, 2000, 3000);
    std::unique_ptr<PositionedComponent> twin(parentless(onLane.getPositionedEvent(), "twin"));

    EXPECT_EQ(registry.findTwin(&onLane), twin.get());
    EXPECT_EQ(registry.findTwin(twin.get()), &onLane);
    EXPECT_EQ(registry.findTwin(&other), nullptr);
    EXPECT_EQ(registry.getComponentsForEvent(onLane.getPositionedEvent()),
              (std::vector<PositionedComponent*>{&onLane, twin.get()}));
}

TEST_F(BlockRegistry, TheBlockOfAnEventIsTheFirstThatSitsInAParent)
{
    // Declared before its blocks, so that it is destroyed after them.
    MarkerPositionedEvent event;
    std::unique_ptr<PositionedComponent> first(parentless(&event, "first"));
    std::unique_ptr<PositionedComponent> second(parentless(&event, "second"));
    EXPECT_EQ(registry.findComponentForEvent(&event), nullptr);
    // The first block was registered earlier but still has no parent, so having a parent decides
    // and not the order.
    layout.lane.addChildComponent(*second);
    EXPECT_EQ(registry.findComponentForEvent(&event), second.get());
    // The lane does not own the child added by reference; the block is taken out and its
    // unique_ptr deletes it.
    layout.lane.removeChildComponent(second.get());
}

TEST_F(BlockRegistry, DeleteDetachedDeletesExactlyTheBlocksWithoutAParent)
{
    auto& kept = addBlock(Type::transitionItem, 0, 1000);
    MarkerPositionedEvent loose;
    // The returned pointers are dropped on purpose: from here on the registry is the way to reach
    // these two blocks.
    parentless(kept.getPositionedEvent(), "twin");
    parentless(&loose, "loose");
    // Shows that the block was registered, without which the empty list after the deletion would
    // prove nothing.
    ASSERT_EQ(registry.getComponentsForEvent(&loose).size(), 1u);

    registry.deleteDetached(); // ASan: the deleted blocks leave nothing behind

    EXPECT_EQ(registry.getComponentsForEvent(kept.getPositionedEvent()), (std::vector<PositionedComponent*>{&kept}));
    EXPECT_TRUE(registry.getComponentsForEvent(&loose).empty());
    EXPECT_EQ(loose.getAttachedComponent(), nullptr);
}

TEST_F(BlockRegistry, ABlockPointsItsEventAtItselfUntilItIsDestroyed)
{
    MarkerPositionedEvent event;
    {
        // The inner scope ends the block's life while the event lives on, so the event's cleared
        // pointer can be read afterwards.
        PositionedComponent block("block", &layout, &event, juce::Colours::red, Type::trackItem, false);
        EXPECT_EQ(event.getAttachedComponent(), &block);
        EXPECT_EQ(registry.getComponentsForEvent(&event).size(), 1u);
    }
    EXPECT_EQ(event.getAttachedComponent(), nullptr);
    EXPECT_TRUE(registry.getComponentsForEvent(&event).empty());
}

// Counts the changes of its event that reach it.
class CountingBlock : public PositionedComponent
{
public:
    CountingBlock(BlockLayout& layout, PositionedEvent* event)
        : PositionedComponent("block", &layout, event, juce::Colours::red, Type::trackItem, false)
    {
    }
    // Counts first and then passes the change on, so that the block still reacts as an ordinary
    // one.
    void eventChanged(PositionedEvent* changed, PositionedEvent::ChangeType change, double oldValue) override
    {
        ++changes;
        PositionedComponent::eventChanged(changed, change, oldValue);
    }
    int changes = 0;
};

TEST_F(BlockRegistry, ABlockWhoseEventIsDeletedForgetsItAndFindsItsSuccessorBySessionId)
{
    auto event = std::make_unique<MarkerPositionedEvent>();
    // Read while the event exists; it is the one link between the deleted event and its successor.
    const auto id = event->getSessionEventId();
    CountingBlock block(layout, event.get());
    event.reset();
    EXPECT_EQ(block.getPositionedEvent(), nullptr);
    // The deletion itself reaches the block as one change, from which the later counts go on.
    EXPECT_EQ(block.changes, 1);

    // An undo step brings the event back under its identifier.
    MarkerPositionedEvent recreated;
    recreated.setSessionEventId(id);
    // With true the block looks up the event by the remembered identifier and listens to it, which
    // the next move shows by raising the count to 2. With false it stops listening but keeps its
    // pointer to the event.
    block.reattachToEvent(true);
    EXPECT_EQ(block.getPositionedEvent(), &recreated);
    EXPECT_EQ(recreated.getAttachedComponent(), &block);
    recreated.setStart(500, false, false, true);
    EXPECT_EQ(block.changes, 2);
    block.reattachToEvent(false);
    recreated.setStart(700, false, false, true);
    EXPECT_EQ(block.changes, 2);
    EXPECT_EQ(block.getPositionedEvent(), &recreated);
}

TEST_F(BlockRegistry, SelectionReachesEveryBlockOfTheLayout)
{
    auto& a = addBlock(Type::trackItem, 0, 1000);
    auto& b = addBlock(Type::trackItem, 2000, 3000);
    // The list is the whole new selection: a block not named in it is deselected.
    layout.select({&b});
    EXPECT_FALSE(a.isSelected());
    EXPECT_TRUE(b.isSelected());
    layout.select({&a});
    EXPECT_TRUE(a.isSelected());
    EXPECT_FALSE(b.isSelected());
}

// The whole kind comes forward, so the second EQ block also rises above the filter although it was
// not pressed, while the track stays at the back.
TEST_F(BlockRegistry, PressingAToolBlockBringsItsKindToTheFrontAndTellsTheLayout)
{
    auto& track = addBlock(Type::trackItem, 0, 1000);
    auto& firstEq = addBlock(Type::eqItem, 0, 1000);
    auto& filter = addBlock(Type::filterItem, 0, 1000);
    auto& secondEq = addBlock(Type::eqItem, 2000, 3000);
    press(firstEq, 100, 5);
    release(firstEq, 100, 5);
    // JUCE keeps children from back to front: index 0 is the rearmost and the last is on top. The
    // reference follows later reordering, so the check after the second press reads the new order.
    const auto& children = layout.lane.getChildren();
    EXPECT_EQ(children.indexOf(&track), 0);
    EXPECT_LT(children.indexOf(&filter), children.indexOf(&firstEq));
    EXPECT_LT(children.indexOf(&filter), children.indexOf(&secondEq));
    EXPECT_NE(std::find(layout.calls.begin(), layout.calls.end(), "typeBroughtToFront 16"), layout.calls.end());

    press(track, 100, 5);
    EXPECT_EQ(children.getLast(), &track);
}
} // namespace block_registry
