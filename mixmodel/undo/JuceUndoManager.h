#pragma once

#include <juce_data_structures/juce_data_structures.h>
#include <juce_events/juce_events.h>

#include <memory>
#include <vector>

// The undo history of the mix time line: named transactions of undoable actions, a current index
// and a memory budget in units, as JUCE's undo manager keeps them, with an enabled flag, a changed
// flag for the open mix, recording without performing, and a history that is dropped when a step
// fails. Listeners hear a change message after every perform, undo, redo and clear.
//
// The editor makes each edit itself and then records it:
// @code
//   JuceUndoManager::getInstance()->perform(before, {}, false);
//   JuceUndoManager::getInstance()->perform(after, {}, false);
//   JuceUndoManager::getInstance()->beginNewTransaction({}); // the gesture ends
// @endcode
// Message thread only.
class JuceUndoManager : public juce::ChangeBroadcaster, public juce::DeletedAtShutdown
{
public:
    // The process-wide instance keeps 30000 units and at least 30 transactions; both are at least 1.
    explicit JuceUndoManager(int maxUnits = 30000, int minTransactions = 30);
    ~JuceUndoManager() override;

    // Takes over the action in every case and stores it (running it first when execute is set) in
    // the open transaction, or in a new one named transactionName. False when disabled, when called
    // from inside an undo or redo, or when the action's perform returned false. An exception from
    // the action's perform is reported to the application and the action stays recorded.
    bool perform(juce::UndoableAction* action, const juce::String& transactionName, bool execute);
    // Steps back (or forward) one transaction; false when disabled or nothing is there. A step that
    // fails or throws UndoRedoException drops the whole history.
    bool undo();
    bool redo();
    bool canUndo() const;
    bool canRedo() const;
    // The next stored action starts a new transaction with the name.
    void beginNewTransaction(const juce::String& name);
    // Takes back the last performed transaction without undoing it and restores the changed flag
    // from before the last perform.
    void discardLastTransaction();
    void clearUndoHistory();

    bool isPerformingUndoRedo() const;
    // Whether the open mix has been edited.
    bool hasChanged() const;
    void setChanged(bool changed);
    // Puts the changed flag back to its value before the last perform.
    void restoreChangedFlag();
    // While disabled nothing is stored and nothing can be undone or redone.
    void setEnabled(bool enabled);

    JUCE_DECLARE_SINGLETON(JuceUndoManager, false)

private:
    struct Transaction
    {
        juce::String name;
        std::vector<std::unique_ptr<juce::UndoableAction>> actions;
        int sizeInUnits() const;
    };

    void store(std::unique_ptr<juce::UndoableAction> action);
    void dropRedoHistory();
    void trimToBudget();
    void dropTransaction(std::size_t index);
    void dropHistory();
    // Runs the actions of one transaction; false when one returned false or threw UndoRedoException.
    bool step(Transaction& transaction, bool backwards);
    void finishStep();

    std::vector<Transaction> transactions;
    juce::String currentTransactionName;
    int totalUnitsStored = 0;
    int maxNumUnitsToKeep;
    int minimumTransactionsToKeep;
    int nextIndex = 0;
    bool newTransaction = true;
    bool performingUndoRedo = false;
    bool changed = false;
    bool previousChanged = false;
    bool enabled = true;
};
