/*
 * Ties one progress tab to a C++ scope: the constructor keeps the id that the pool answers,
 * updates pass it back and the destructor requests the removal. The pool is held by reference and
 * must outlive the handler.
 */
#include "foundation/dialogs/ScopedProgressHandler.h"

ScopedProgressHandler::ScopedProgressHandler(ProgressPoolInterface& progressPool)
    : pool(progressPool), id(progressPool.addProgressTab())
{
}

ScopedProgressHandler::~ScopedProgressHandler()
{
    pool.removeProgressTab(id);
}

void ScopedProgressHandler::update(double value, ProgressTextProvider provider)
{
    pool.updateProgressTab(id, value, std::move(provider));
}

void ScopedProgressHandler::updateWithTextKey(double value, const juce::String& key)
{
    pool.updateProgressTabTextKey(id, value, key);
}

ScopedProgressHandlerWithCancel::ScopedProgressHandlerWithCancel(ProgressPoolInterface& progressPool)
    : ScopedProgressHandler(progressPool)
{
    // The callback owns a share of the flag and does not capture this, so a press after the
    // handler has gone still writes to a live flag.
    pool.setCancelCallback(id, [flag = cancelled] { *flag = true; });
}
