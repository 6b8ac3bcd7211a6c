/*
 * Pins down how an undo history records, steps, trims and discards transactions. Tests hand it
 * LoggingAction objects, which write their perform, undo and deletion into a vector of strings,
 * and compare that vector and the history's answers with the expected ones. The last argument of
 * perform decides whether the action is run: with false, as in the fixture's record, it is only
 * stored and no "+" entry appears. Histories built inside a test come after the log they use,
 * because the actions they own still write to it when deleted.
 */
#include "mixmodel/undo/JuceUndoManager.h"
#include "mixmodel/undo/UndoRedoException.h"
#include "tests/mixmodel/support/FakeVantrelleComponent.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace
{
// An action that writes "+name" when performed and "-name" when undone into a shared log, and can
// be told to fail or throw.
class LoggingAction : public juce::UndoableAction
{
public:
    // An empty outcome means success; otherwise outcome is called on each perform and undo, and
    // decides the result or throws.
    LoggingAction(std::vector<std::string>& log, std::string name, std::function<bool()> outcome = {})
        : log(log), name(std::move(name)), outcome(std::move(outcome))
    {
    }
    ~LoggingAction() override { log.push_back("~" + name); }

    bool perform() override { return record("+"); }
    bool undo() override { return record("-"); }
    // Ten units per action make the budgets easy to follow: 30000 units hold 3000 actions.
    int getSizeInUnits() override { return 10; }

private:
    bool record(const std::string& sign)
    {
        // Logged before the outcome is asked for, so a step that fails or throws still leaves its
        // entry.
        log.push_back(sign + name);
        return outcome ? outcome() : true;
    }

    std::vector<std::string>& log;
    std::string name;
    std::function<bool()> outcome;
};

class UndoManager : public ::testing::Test
{
protected:
    // Records an action in a transaction of its own.
    void record(const std::string& name, std::function<bool()> outcome = {})
    {
        // Without this the action would join the open transaction and be undone together with the
        // one before it.
        manager.beginNewTransaction({});
        manager.perform(new LoggingAction(log, name, std::move(outcome)), {}, false);
    }

    // Returns the number of steps that reported success. It tests the result of undo as well as
    // canUndo, so a refused step ends the loop instead of repeating for ever.
    int undoAll()
    {
        int steps = 0;
        while (manager.canUndo() && manager.undo())
            ++steps;
        return steps;
    }

    // Members are destroyed in reverse order of declaration, so this has to stay above the
    // manager.
    std::vector<std::string> log; // outlives the actions, which log their deletion
    JuceUndoManager manager{30000, 30};
};

// How many transactions are recorded, how many actions each holds, and how many can be undone
// afterwards. With 10 units an action, 3001 single actions make 30010 units and lose one
// transaction. 35 transactions of 150 make 52500 units; trimming stops at 30 transactions although
// 45000 units remain. 29 of 200 are over the budget too but already below the minimum, so none
// goes.
struct TrimCase
{
    int transactions;
    int actionsPerTransaction;
    int kept;
};

TEST_F(UndoManager, OldestTransactionsAreTrimmedToTheBudgetButNeverBelowTheMinimum)
{
    for (const TrimCase c : {TrimCase{3001, 1, 3000}, TrimCase{3100, 1, 3000}, TrimCase{35, 150, 30},
                             TrimCase{29, 200, 29}})
    {
        std::vector<std::string> performed;
        JuceUndoManager trimmed(30000, 30);
        for (int t = 0; t < c.transactions; ++t)
        {
            trimmed.beginNewTransaction("t" + juce::String(t));
            for (int a = 0; a < c.actionsPerTransaction; ++a)
                trimmed.perform(new LoggingAction(performed, std::to_string(t)), {}, false);
        }
        int kept = 0;
        std::string oldestKept;
        while (trimmed.canUndo())
        {
            // Cleared before each step so that front() belongs to the transaction undone in this
            // one; after the loop oldestKept names the last one reached.
            performed.clear();
            ASSERT_TRUE(trimmed.undo());
            oldestKept = performed.front();
            ++kept;
        }
        EXPECT_EQ(kept, c.kept) << c.transactions << " x " << c.actionsPerTransaction;
        // Actions are named after their transaction, counted from 0, so the oldest survivor
        // carries the number of trimmed ones: 3100 - 3000 gives "-100", and 35 - 30 gives "-5".
        EXPECT_EQ(oldestKept, "-" + std::to_string(c.transactions - c.kept));
    }
}

TEST_F(UndoManager, ABudgetOfOneUnitKeepsTheLastTransaction)
{
    JuceUndoManager tiny(1, 1);
    for (int t = 0; t < 3; ++t)
    {
        tiny.beginNewTransaction({});
        tiny.perform(new LoggingAction(log, std::to_string(t)), {}, false);
    }
    // Drops the deletion entries of the two trimmed transactions, leaving room for the undo alone.
    log.clear();
    EXPECT_TRUE(tiny.undo());
    EXPECT_EQ(log, std::vector<std::string>{"-2"});
    EXPECT_FALSE(tiny.canUndo());
}

TEST_F(UndoManager, PerformWhileDisabledReturnsFalseAndChangesNothingElse)
{
    record("a");
    // Recording "a" has set the flag. Clearing it here lets the check further down show that none
    // of the refused calls sets it again.
    manager.setChanged(false);
    manager.setEnabled(false);
    EXPECT_FALSE(manager.perform(new LoggingAction(log, "b"), "named", true));
    // "a" is still stored but hidden while the manager is disabled; it can be undone again once
    // the manager is enabled.
    EXPECT_FALSE(manager.canUndo());
    EXPECT_FALSE(manager.undo());
    EXPECT_FALSE(manager.redo());

    manager.setEnabled(true);
    EXPECT_FALSE(manager.hasChanged());
    EXPECT_EQ(log, (std::vector<std::string>{"~b"})) << "deleted without running";
    EXPECT_EQ(undoAll(), 1);
    // A null action is refused in the same way, with false.
    EXPECT_FALSE(manager.perform(nullptr, {}, false));
}

TEST_F(UndoManager, ActionsJoinTheOpenTransactionUntilAStepOrANewTransaction)
{
    manager.perform(new LoggingAction(log, "a"), {}, false);
    manager.perform(new LoggingAction(log, "b"), {}, false);
    EXPECT_TRUE(manager.undo());
    // One step undoes the whole transaction, last action first.
    EXPECT_EQ(log, (std::vector<std::string>{"-b", "-a"}));

    EXPECT_TRUE(manager.redo());
    manager.perform(new LoggingAction(log, "c"), {}, false); // after a redo: a transaction of its own
    log.clear();
    EXPECT_TRUE(manager.undo());
    EXPECT_EQ(log, (std::vector<std::string>{"-c"}));

    manager.perform(new LoggingAction(log, "d"), {}, false); // after an undo: drops the redo of c
    EXPECT_FALSE(manager.canRedo());
    log.clear();
    EXPECT_EQ(undoAll(), 2);
    // "d" is a step of its own, while "b" and "a" are still undone together after their trip
    // through redo.
    EXPECT_EQ(log, (std::vector<std::string>{"-d", "-b", "-a"}));
}

TEST_F(UndoManager, UndoWithNothingToUndoReturnsFalseButSetsChanged)
{
    EXPECT_FALSE(manager.hasChanged());
    EXPECT_FALSE(manager.undo());
    // In contrast to the disabled manager, an enabled one sets the flag even when there was
    // nothing to step over.
    EXPECT_TRUE(manager.hasChanged());
    manager.setChanged(false);
    EXPECT_FALSE(manager.redo());
    EXPECT_TRUE(manager.hasChanged());
}

TEST_F(UndoManager, AFailingOrThrowingStepEmptiesTheHistory)
{
    // Two ways for a step to fail, by its result or by an UndoRedoException, and both must end the
    // same way.
    const std::vector<std::function<bool()>> failures{
        [] { return false; },
        []() -> bool { throw UndoRedoException(); },
    };
    for (const auto& failure : failures)
    {
        std::vector<std::string> steps;
        JuceUndoManager history(30000, 30);
        for (const auto* name : {"a", "b", "c"})
        {
            history.beginNewTransaction({});
            // Only the middle transaction fails; a null function leaves the others succeeding. So
            // the first undo takes back "c", the second runs into "b", and by then both the redo
            // of "c" and the undo of "a" must be gone.
            history.perform(new LoggingAction(steps, name, std::string(name) == "b" ? failure : nullptr), {}, false);
        }
        EXPECT_TRUE(history.undo());
        EXPECT_TRUE(history.undo()) << "a failed step still counts as a step";
        EXPECT_FALSE(history.canUndo());
        EXPECT_FALSE(history.canRedo());
        EXPECT_FALSE(history.isPerformingUndoRedo());
    }
}

TEST_F(UndoManager, OtherExceptionsOfAStepReachTheCallerAndKeepTheHistory)
{
    record("a", []() -> bool { throw std::runtime_error("disk"); });
    EXPECT_THROW(manager.undo(), std::runtime_error);
    // The marker for a running step has to be reset even when an exception leaves undo; otherwise
    // the manager would go on reporting a step in progress.
    EXPECT_FALSE(manager.isPerformingUndoRedo());
    EXPECT_TRUE(manager.canUndo());
}

TEST_F(UndoManager, DiscardLastTransactionRestoresTheChangedFlagFromBeforeThePerform)
{
    record("a");
    manager.setChanged(false);
    record("b");
    EXPECT_TRUE(manager.hasChanged());
    manager.discardLastTransaction();
    // The flag returns to the value it had just before "b" was recorded, which is false because it
    // was cleared after "a".
    EXPECT_FALSE(manager.hasChanged());
    EXPECT_EQ(log, (std::vector<std::string>{"~b"})) << "taken back without undoing";
    EXPECT_EQ(undoAll(), 1);
}

TEST_F(UndoManager, DiscardWithNothingPerformedLeavesTheHistoryUsable)
{
    manager.discardLastTransaction();
    EXPECT_FALSE(manager.canUndo());
    record("a");
    EXPECT_EQ(undoAll(), 1);
}

TEST_F(UndoManager, AnExceptionOfAPerformedActionIsReportedAndTheActionStaysRecorded)
{
    FakeVantrelleComponent application;
    // Each throws when performed, and undoes normally.
    auto throwsOnce = [](std::function<void()> thrower) {
        // exchange returns the old value of thrown while setting it, so the first call throws and
        // later ones return true. The flag lives in the closure, which makes each action throw
        // once: when run by perform, and not in the undo at the end.
        return [thrower, thrown = false]() mutable {
            if (!std::exchange(thrown, true))
                thrower();
            return true;
        };
    };
    manager.perform(new LoggingAction(log, "std", throwsOnce([] { throw std::runtime_error("broken"); })), {}, true);
    // Starts a new transaction so that the two actions count as two steps below.
    manager.beginNewTransaction({});
    manager.perform(new LoggingAction(log, "other", throwsOnce([] { throw 42; })), {}, true);

    ASSERT_EQ(application.reported.size(), 2u);
    EXPECT_EQ(application.reported[0].message, "broken");
    // A thrown int has no text to pass on, so its message is empty, whereas a std::exception
    // delivers its what().
    EXPECT_EQ(application.reported[1].message, "");
    for (const auto& report : application.reported)
    {
        EXPECT_EQ(report.sourceFile, "JuceUndoManager");
        EXPECT_EQ(report.line, 129);
    }
    EXPECT_EQ(undoAll(), 2);
}

TEST_F(UndoManager, AnActionThatFailsToPerformIsNotRecorded)
{
    EXPECT_FALSE(manager.perform(new LoggingAction(log, "a", [] { return false; }), {}, true));
    // It is run once and deleted at once, without an undo.
    EXPECT_EQ(log, (std::vector<std::string>{"+a", "~a"}));
    EXPECT_FALSE(manager.canUndo());
}

TEST_F(UndoManager, PerformFromInsideAStepIsRefused)
{
    // Starts as true so that false can only come from the refused call; a step that never ran
    // would fail the check.
    bool nestedResult = true;
    record("outer", [&] {
        nestedResult = manager.perform(new LoggingAction(log, "nested"), {}, false);
        return true;
    });
    manager.undo();
    EXPECT_FALSE(nestedResult);
    EXPECT_FALSE(manager.canUndo());
    // The refusal does not disturb the outer step, which completes and moves to the redo side.
    EXPECT_TRUE(manager.canRedo());
}

TEST_F(UndoManager, ListenersHearEveryPerformUndoRedoAndClear)
{
    juce::MessageManager::getInstance(); // change messages are posted to it
    struct Counter : juce::ChangeListener
    {
        void changeListenerCallback(juce::ChangeBroadcaster*) override { ++changes; }
        int changes = 0;
    } counter;
    manager.addChangeListener(&counter);
    // The order matters, as each operation needs the state left by the one before: there is
    // something to redo only after the undo.
    const std::vector<std::function<void()>> operations{
        [&] { record("a"); }, [&] { manager.undo(); }, [&] { manager.redo(); }, [&] { manager.clearUndoHistory(); }};
    for (const auto& operation : operations)
    {
        counter.changes = 0;
        operation();
        // Change messages are delivered later by default; this hands them over now, so they are
        // counted for the operation that caused them.
        manager.dispatchPendingMessages();
        EXPECT_EQ(counter.changes, 1);
    }
    EXPECT_FALSE(manager.hasChanged()) << "clearing the history marks the mix unchanged";
    // The counter is destroyed at the end of the test, before the fixture's manager, so it must
    // not stay registered.
    manager.removeChangeListener(&counter);
}
} // namespace
