/*
 * Checks how a positioned event gets its session identifier and how the shared registry finds the
 * event by it. Reading the identifier is what registers an event, so the tests read it first and
 * then look the event up by the returned string. The registry is one instance used by all these
 * tests, so they compare addresses of their own events rather than counting entries.
 */
#include "mixmodel/events/MarkerPositionedEvent.h"
#include "mixmodel/events/PositionedEventRegistry.h"
#include "tests/mixmodel/support/RecordingTimelineItem.h"

#include <gtest/gtest.h>

#include <optional>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace
{
PositionedEventRegistry& registry()
{
    return PositionedEventRegistry::getInstance();
}
} // namespace

TEST(PositionedEventIdentity, FirstReadRegistersTheEventOnceUnderA32DigitHexIdentifier)
{
    PositionedEvent event(true);
    const juce::String id = event.getSessionEventId();
    EXPECT_TRUE(std::regex_match(id.toStdString(), std::regex("^[0-9a-f]{32}$"))) << id;
    // A second read must neither change the identifier nor add another entry, which the single
    // removal below relies on.
    EXPECT_EQ(event.getSessionEventId(), id);
    EXPECT_EQ(registry().findAnyBySessionEventId(id), &event);

    // One entry: a single removal takes it out.
    registry().remove(&event);
    EXPECT_EQ(registry().findAnyBySessionEventId(id), nullptr);
}

TEST(PositionedEventIdentity, OnlyShownEventsAreFoundUnlessAnyIsAskedFor)
{
    PositionedEvent event(false);
    const juce::String id = event.getSessionEventId();
    EXPECT_EQ(registry().findBySessionEventId(id), nullptr);
    EXPECT_EQ(registry().findAnyBySessionEventId(id), &event);
    {
        // The event counts as shown only while this item exists, so the end of the block hides it
        // again.
        RecordingTimelineItem item(event);
        EXPECT_EQ(registry().findBySessionEventId(id), &event);
    }
    EXPECT_EQ(registry().findBySessionEventId(id), nullptr);
}

TEST(PositionedEventIdentity, NewIdentifierLeavesTheRegistryAlone)
{
    PositionedEvent event(false);
    const juce::String first = event.getSessionEventId();
    event.assignNewSessionEventId();
    const juce::String second = event.getSessionEventId();
    EXPECT_NE(second, first);
    // The entry follows the event to its new identifier; the old one stops matching.
    EXPECT_EQ(registry().findAnyBySessionEventId(second), &event);
    EXPECT_EQ(registry().findAnyBySessionEventId(first), nullptr);
}

TEST(PositionedEventIdentity, LoadingAStoredEventRegistersItUnderTheStoredIdentifier)
{
    std::stringstream stored;
    juce::String id;
    {
        MarkerPositionedEvent original;
        id = original.getSessionEventId();
        original.writeToStream(stored, 0);
    }
    // The original has to be out of the registry before the load, or the lookup below could match
    // it instead of the loaded event.
    ASSERT_EQ(registry().findAnyBySessionEventId(id), nullptr);

    MarkerPositionedEvent loaded;
    ASSERT_TRUE(loaded.readFromStream(stored, 0));
    // Nothing has read the identifier of the loaded event yet, so the load itself must have
    // registered it.
    EXPECT_EQ(registry().findAnyBySessionEventId(id), &loaded);
}

TEST(PositionedEventIdentity, DestroyingAnUnregisteredEventSendsDeletedToListenersInConnectionOrder)
{
    // Lives outside the block because the listeners still write to it while the event is being
    // destroyed.
    std::vector<std::string> heard;
    {
        PositionedEvent event(true);
        for (const char* name : {"first", "second", "third"})
            event.addListener([&heard, name](PositionedEvent*, PositionedEvent::ChangeType type, double oldValue) {
                if (type == PositionedEvent::Deleted && oldValue == 0.0)
                    heard.push_back(name);
            });
    }
    EXPECT_EQ(heard, (std::vector<std::string>{"first", "second", "third"}));
}
