#include "foundation/signals/ScopedConnection.h"
#include "foundation/signals/Signal.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

using lite::signals::Connection;
using lite::signals::ScopedConnection;
using lite::signals::Signal;

namespace
{
using VoidSignal = Signal<void()>;

// Records which numbered callbacks ran, in order.
struct CallLog
{
    std::vector<int> calls;

    VoidSignal::Function recorder(int number)
    {
        return [this, number] { calls.push_back(number); };
    }
};
} // namespace

TEST(Signal, CallbacksRunInConnectionOrderWithTheEmittedArguments)
{
    Signal<void(int, const std::string&)> signal;
    std::vector<std::string> calls;
    for (const char* name : {"first", "second", "third"})
        signal.connect([&calls, name](int value, const std::string& text) {
            calls.push_back(name + (":" + std::to_string(value)) + text);
        });

    signal.emit(1, "a");
    signal.emit(2, "b");

    EXPECT_EQ(calls, (std::vector<std::string>{"first:1a", "second:1a", "third:1a", "first:2b", "second:2b",
                                               "third:2b"}));
}

TEST(Signal, DisconnectedCallbackIsNotCalledAgain)
{
    VoidSignal signal;
    CallLog log;
    signal.connect(log.recorder(1));
    Connection second = signal.connect(log.recorder(2));
    signal.connect(log.recorder(3));

    second.disconnect();
    second.disconnect();
    signal.emit();
    signal.emit();

    EXPECT_EQ(log.calls, (std::vector<int>{1, 3, 1, 3}));
}

TEST(Signal, CallbackDisconnectingALaterOneStopsItInTheSameEmission)
{
    VoidSignal signal;
    CallLog log;
    Connection second;
    signal.connect([&] {
        log.calls.push_back(1);
        second.disconnect();
    });
    second = signal.connect(log.recorder(2));
    signal.connect(log.recorder(3));

    signal.emit();

    EXPECT_EQ(log.calls, (std::vector<int>{1, 3}));
}

// The running callback must survive both: its own slot is emptied and the list may be reallocated.
TEST(Signal, CallbackMayDisconnectItselfAndConnectAnotherThatTheSameEmissionReaches)
{
    VoidSignal signal;
    CallLog log;
    Connection self;
    const std::string stateOfTheCallback(64, 'x');
    self = signal.connect([&, stateOfTheCallback] {
        self.disconnect();
        for (int i = 0; i < 16; ++i)
            signal.connect(log.recorder(10 + i));
        log.calls.push_back(static_cast<int>(stateOfTheCallback.size()));
    });

    signal.emit();
    EXPECT_EQ(log.calls.size(), 17u);
    EXPECT_EQ(log.calls.front(), 64);
    EXPECT_EQ(log.calls.back(), 25);

    log.calls.clear();
    signal.emit();
    EXPECT_EQ(log.calls.size(), 16u);
}

TEST(Signal, IdsKeepRisingAfterDisconnects)
{
    VoidSignal signal;
    CallLog log;
    signal.connect(log.recorder(1));
    signal.connect(log.recorder(2)).disconnect();
    signal.connect(log.recorder(3));
    signal.connect(log.recorder(4));

    const VoidSignal::Connection_Token fourth{&signal, 3};
    signal.disconnect(&fourth);
    signal.emit();

    EXPECT_EQ(log.calls, (std::vector<int>{1, 3}));
}

TEST(Signal, TokenOfAnotherSignalOrNoTokenChangesNothing)
{
    VoidSignal mine;
    VoidSignal other;
    CallLog log;
    mine.connect(log.recorder(1));
    other.connect(log.recorder(2));

    const VoidSignal::Connection_Token ofOther{&other, 0};
    mine.disconnect(&ofOther);
    mine.disconnect(nullptr);
    mine.setSlotFunction(&ofOther, log.recorder(9));
    mine.setSlotFunction(nullptr, log.recorder(9));
    Connection().disconnect();
    mine.emit();
    other.emit();

    EXPECT_EQ(log.calls, (std::vector<int>{1, 2}));
}

TEST(Signal, ReplacingTheCallbackTakesOnlyOneOfTheSignalsSignature)
{
    VoidSignal signal;
    CallLog log;
    Connection connection = signal.connect(log.recorder(1));

    connection.setSlotFunction(boost::function<void(int)>([&](int) { log.calls.push_back(8); }));
    signal.emit();
    connection.setSlotFunction(log.recorder(2));
    signal.emit();

    EXPECT_EQ(log.calls, (std::vector<int>{1, 2}));
}

TEST(Signal, ExceptionFromACallbackEndsTheEmissionAndReachesTheEmitter)
{
    VoidSignal signal;
    CallLog log;
    signal.connect(log.recorder(1));
    signal.connect([] { throw std::runtime_error("slot failed"); });
    signal.connect(log.recorder(3));

    EXPECT_THROW(signal.emit(), std::runtime_error);
    EXPECT_EQ(log.calls, (std::vector<int>{1}));
}

TEST(Signal, PlainConnectionGoingOutOfScopeStaysConnectedScopedOneDisconnects)
{
    VoidSignal signal;
    CallLog log;
    Connection copied = signal.connect(log.recorder(3));
    {
        Connection plain = signal.connect(log.recorder(1));
        ScopedConnection scoped = signal.connect(log.recorder(2));
        ScopedConnection sharingTheCopiedSlot;
        sharingTheCopiedSlot = copied;
        signal.emit();
    }
    signal.emit();
    copied.disconnect();

    EXPECT_EQ(log.calls, (std::vector<int>{3, 1, 2, 1}));
}
