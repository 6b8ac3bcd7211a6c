/*
 * Checks in which order a signal runs its callbacks and what happens when connections are dropped,
 * replaced or added, also during an emission. Most tests share a fixture whose callbacks append a
 * number to one log, so a single expected vector shows both which slots ran and in what order. A
 * connection is a handle to a slot: letting a plain one go leaves the callback connected, while a
 * scoped one disconnects it.
 */
#include "foundation/signals/ScopedConnection.h"
#include "foundation/signals/Signal.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

using lite::signals::Connection;
using lite::signals::ScopedConnection;
using lite::signals::Signal;

using VoidSignal = Signal<void()>;

// A signal and a log of which numbered callbacks it ran, in order.
class SignalSlots : public ::testing::Test
{
protected:
    VoidSignal signal;
    std::vector<int> calls;

    // The callback writes through this, so it must not run after the fixture is gone.
    VoidSignal::Function recorder(int number)
    {
        return [this, number] { calls.push_back(number); };
    }
};

TEST(Signal, CallbacksRunInConnectionOrderWithTheEmittedArguments)
{
    Signal<void(int, const std::string&)> signal;
    std::vector<std::string> calls;
    // name is captured by value because the loop variable changes with each round; calls is shared
    // by reference.
    for (const char* name : {"first", "second", "third"})
        signal.connect([&calls, name](int value, const std::string& text) {
            calls.push_back(std::string(name) + ":" + std::to_string(value) + text);
        });

    signal.emit(1, "a");
    signal.emit(2, "b");

    EXPECT_EQ(calls, (std::vector<std::string>{"first:1a", "second:1a", "third:1a", "first:2b", "second:2b",
                                               "third:2b"}));
}

TEST_F(SignalSlots, DisconnectedCallbackIsNotCalledAgain)
{
    signal.connect(recorder(1));
    Connection second = signal.connect(recorder(2));
    signal.connect(recorder(3));

    second.disconnect();
    // A second disconnect of the same connection must change nothing.
    second.disconnect();
    signal.emit();
    signal.emit();

    EXPECT_EQ(calls, (std::vector<int>{1, 3, 1, 3}));
}

TEST_F(SignalSlots, CallbackDisconnectingALaterOneStopsItInTheSameEmission)
{
    // Declared before the first callback so that it can be captured by reference; it gets its slot
    // only afterwards, but before the emission.
    Connection second;
    signal.connect([&] {
        calls.push_back(1);
        second.disconnect();
    });
    second = signal.connect(recorder(2));
    signal.connect(recorder(3));

    signal.emit();

    EXPECT_EQ(calls, (std::vector<int>{1, 3}));
}

// The running callback must survive both: its own slot is emptied and the list may be reallocated.
TEST_F(SignalSlots, CallbackMayDisconnectItselfAndConnectAnotherThatTheSameEmissionReaches)
{
    Connection self;
    const std::string stateOfTheCallback(64, 'x');
    // The string is a copy held inside the callback. Reading its size after the disconnect and
    // sixteen connects shows that the callback's own state is still alive.
    self = signal.connect([&, stateOfTheCallback] {
        self.disconnect();
        for (int i = 0; i < 16; ++i)
            signal.connect(recorder(10 + i));
        calls.push_back(static_cast<int>(stateOfTheCallback.size()));
    });

    signal.emit();
    // 64 from the callback itself, then 10 to 25 from the sixteen it added; the next emission has
    // only those sixteen.
    EXPECT_EQ(calls.size(), 17u);
    EXPECT_EQ(calls.front(), 64);
    EXPECT_EQ(calls.back(), 25);

    calls.clear();
    signal.emit();
    EXPECT_EQ(calls.size(), 16u);
}

TEST_F(SignalSlots, IdsKeepRisingAfterDisconnects)
{
    signal.connect(recorder(1));
    signal.connect(recorder(2)).disconnect();
    signal.connect(recorder(3));
    signal.connect(recorder(4));

    // Ids count from 0 and are not reused: id 1 is gone, yet the fourth connection has id 3, not
    // 2.
    const VoidSignal::Connection_Token fourth{&signal, 3};
    signal.disconnect(&fourth);
    signal.emit();

    EXPECT_EQ(calls, (std::vector<int>{1, 3}));
}

TEST_F(SignalSlots, TokenOfAnotherSignalOrNoTokenChangesNothing)
{
    VoidSignal other;
    signal.connect(recorder(1));
    other.connect(recorder(2));

    // Id 0 exists in both signals, so a check of the id alone would hit recorder(1).
    const VoidSignal::Connection_Token ofOther{&other, 0};
    signal.disconnect(&ofOther);
    signal.disconnect(nullptr);
    signal.setSlotFunction(&ofOther, recorder(9));
    signal.setSlotFunction(nullptr, recorder(9));
    Connection().disconnect();
    signal.emit();
    other.emit();

    EXPECT_EQ(calls, (std::vector<int>{1, 2}));
}

TEST_F(SignalSlots, ReplacingTheCallbackTakesOnlyOneOfTheSignalsSignature)
{
    Connection connection = signal.connect(recorder(1));

    // A function taking an int does not fit this signal and is ignored: the next emission still
    // logs 1.
    connection.setSlotFunction(boost::function<void(int)>([&](int) { calls.push_back(8); }));
    signal.emit();
    connection.setSlotFunction(recorder(2));
    signal.emit();

    EXPECT_EQ(calls, (std::vector<int>{1, 2}));
}

TEST_F(SignalSlots, ExceptionFromACallbackEndsTheEmissionAndReachesTheEmitter)
{
    signal.connect(recorder(1));
    signal.connect([] { throw std::runtime_error("slot failed"); });
    signal.connect(recorder(3));

    EXPECT_THROW(signal.emit(), std::runtime_error);
    EXPECT_EQ(calls, (std::vector<int>{1}));
}

TEST_F(SignalSlots, PlainConnectionGoingOutOfScopeStaysConnectedScopedOneDisconnects)
{
    Connection copied = signal.connect(recorder(3));
    {
        Connection plain = signal.connect(recorder(1));
        ScopedConnection scoped = signal.connect(recorder(2));
        ScopedConnection sharingTheCopiedSlot;
        // Shares the slot of recorder(3) and disconnects it when the block ends, although copied
        // lives on. The second emission therefore logs only 1.
        sharingTheCopiedSlot = copied;
        signal.emit();
    }
    signal.emit();
    copied.disconnect();

    EXPECT_EQ(calls, (std::vector<int>{3, 1, 2, 1}));
}
