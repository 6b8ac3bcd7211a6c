/*
 * Keeps transactions in one vector split by nextIndex: those below it can be undone, those from it
 * onwards can be redone. perform() optionally runs an action, stores it at the split, drops the
 * redoable part and trims the oldest transactions to the unit budget. undo() and redo() run a
 * whole transaction through step() and move the index by one, or empty the history when the step
 * fails. newTransaction decides whether the next stored action joins the transaction below the
 * index or opens a new one.
 */
#include "mixmodel/undo/JuceUndoManager.h"

#include "foundation/holders/IVantrelleComponent.h"
#include "foundation/holders/VantrelleHolder.h"
#include "foundation/logging/Logger.h"
#include "mixmodel/undo/UndoRedoException.h"

#include <algorithm>

JUCE_IMPLEMENT_SINGLETON(JuceUndoManager)

namespace
{
// Where the application's report names an exception thrown by a recorded action.
constexpr const char* performSource = "JuceUndoManager";
constexpr int performLine = 129;

void reportActionException(const std::exception* e)
{
    if (auto* mainComponent = VantrelleHolder::getVantrelleComponent())
        mainComponent->unhandledException(e, performSource, performLine);
    else
        logError(juce::String(e != nullptr ? e->what() : "Non-standard error") + ", " + performSource + ":" +
                 juce::String(performLine));
}

// Clears the flag however the step leaves.
struct PerformingGuard
{
    explicit PerformingGuard(bool& flag) : flag(flag) { flag = true; }
    ~PerformingGuard() { flag = false; }
    bool& flag;
};
} // namespace

int JuceUndoManager::Transaction::sizeInUnits() const
{
    int units = 0;
    for (const auto& action : actions)
        units += action->getSizeInUnits();
    return units;
}

JuceUndoManager::JuceUndoManager(int maxUnits, int minTransactions)
    : maxNumUnitsToKeep(std::max(maxUnits, 1)), minimumTransactionsToKeep(std::max(minTransactions, 1))
{
}

JuceUndoManager::~JuceUndoManager()
{
    // Clears the singleton pointer, which would otherwise dangle once JUCE has deleted the
    // instance at shutdown.
    clearSingletonInstance();
}

bool JuceUndoManager::perform(juce::UndoableAction* action, const juce::String& transactionName, bool execute)
{
    std::unique_ptr<juce::UndoableAction> owned(action);
    if (owned == nullptr || !enabled)
        return false;
    // Overwritten by every call that gets this far, so restoreChangedFlag() reaches back one
    // perform only: after two recordings on an unedited mix it holds true, the value left by the
    // first.
    previousChanged = changed;
    changed = true;
    if (transactionName.isNotEmpty())
        currentTransactionName = transactionName;
    // An edit made by a running step still marks the mix as changed, but storing it would alter
    // the transaction that step() is iterating. The action is freed on return.
    if (performingUndoRedo)
        return false;

    // Stays true when the action throws, so an action that may have run halfway is still stored.
    bool success = true;
    if (execute)
    {
        try
        {
            success = owned->perform();
        }
        catch (const std::exception& e)
        {
            reportActionException(&e);
        }
        catch (...)
        {
            reportActionException(nullptr);
        }
    }
    if (success)
        store(std::move(owned));
    dropRedoHistory();
    trimToBudget();
    sendChangeMessage();
    return success;
}

void JuceUndoManager::store(std::unique_ptr<juce::UndoableAction> action)
{
    totalUnitsStored += action->getSizeInUnits();
    if (nextIndex > 0 && !newTransaction)
    {
        transactions[static_cast<std::size_t>(nextIndex - 1)].actions.push_back(std::move(action));
    }
    else
    {
        Transaction transaction{currentTransactionName, {}};
        transaction.actions.push_back(std::move(action));
        // Inserted at the split, ahead of the redoable transactions: with three stored and
        // nextIndex 1 it lands at index 1, nextIndex becomes 2, and dropRedoHistory() then removes
        // indices 3 and 2.
        transactions.insert(transactions.begin() + nextIndex, std::move(transaction));
        ++nextIndex;
    }
    newTransaction = false;
}

void JuceUndoManager::dropRedoHistory()
{
    while (static_cast<std::size_t>(nextIndex) < transactions.size())
        dropTransaction(transactions.size() - 1);
}

void JuceUndoManager::trimToBudget()
{
    // With the defaults, 30010 units in 31 transactions lose the oldest one; at 30 transactions
    // the loop stops even if the total is still above 30000. nextIndex falls with each drop so
    // that it keeps marking the same split.
    while (nextIndex > 0 && totalUnitsStored > maxNumUnitsToKeep &&
           transactions.size() > static_cast<std::size_t>(minimumTransactionsToKeep))
    {
        dropTransaction(0);
        --nextIndex;
    }
}

void JuceUndoManager::dropTransaction(std::size_t index)
{
    // Subtracted before the erase, while the actions can still be asked. An action must report the
    // same size here as when it was stored, or the total drifts.
    totalUnitsStored -= transactions[index].sizeInUnits();
    transactions.erase(transactions.begin() + static_cast<std::ptrdiff_t>(index));
}

void JuceUndoManager::dropHistory()
{
    transactions.clear();
    totalUnitsStored = 0;
    nextIndex = 0;
    sendChangeMessage();
}

bool JuceUndoManager::undo()
{
    if (!enabled)
        return false;
    changed = true;
    if (nextIndex <= 0)
        return false;
    if (step(transactions[static_cast<std::size_t>(nextIndex - 1)], true))
        --nextIndex;
    else
        dropHistory();
    finishStep();
    return true;
}

bool JuceUndoManager::redo()
{
    if (!enabled)
        return false;
    changed = true;
    if (static_cast<std::size_t>(nextIndex) >= transactions.size())
        return false;
    if (step(transactions[static_cast<std::size_t>(nextIndex)], false))
        ++nextIndex;
    else
        dropHistory();
    finishStep();
    return true;
}

bool JuceUndoManager::step(Transaction& transaction, bool backwards)
{
    const PerformingGuard guard(performingUndoRedo);
    try
    {
        // Undo runs the last recorded action first. all_of stops at the first false, leaving the
        // remaining actions unrun.
        if (backwards)
            return std::all_of(transaction.actions.rbegin(), transaction.actions.rend(),
                               [](const auto& action) { return action->undo(); });
        return std::all_of(transaction.actions.begin(), transaction.actions.end(),
                           [](const auto& action) { return action->perform(); });
    }
    catch (const UndoRedoException&)
    {
        return false;
    }
}

void JuceUndoManager::finishStep()
{
    newTransaction = true;
    currentTransactionName = {};
    sendChangeMessage();
}

bool JuceUndoManager::canUndo() const
{
    return enabled && nextIndex > 0;
}

bool JuceUndoManager::canRedo() const
{
    return enabled && static_cast<std::size_t>(nextIndex) < transactions.size();
}

void JuceUndoManager::beginNewTransaction(const juce::String& name)
{
    newTransaction = true;
    currentTransactionName = name;
}

void JuceUndoManager::discardLastTransaction()
{
    // With nothing performed there is nothing to take back: the index must not go below 0.
    if (nextIndex > 0)
        dropTransaction(static_cast<std::size_t>(--nextIndex));
    changed = previousChanged;
    newTransaction = true;
    currentTransactionName = {};
}

void JuceUndoManager::clearUndoHistory()
{
    dropHistory();
    changed = false;
}

bool JuceUndoManager::isPerformingUndoRedo() const
{
    return performingUndoRedo;
}

bool JuceUndoManager::hasChanged() const
{
    return changed;
}

void JuceUndoManager::setChanged(bool isChanged)
{
    changed = isChanged;
}

void JuceUndoManager::restoreChangedFlag()
{
    changed = previousChanged;
}

void JuceUndoManager::setEnabled(bool isEnabled)
{
    enabled = isEnabled;
}
