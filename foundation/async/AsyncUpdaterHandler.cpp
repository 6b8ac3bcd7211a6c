/*
 * Forwards JUCE's async update to one connected callback; the destructor cancels first, so no
 * update arrives once the signal is gone.
 */
#include "foundation/async/AsyncUpdaterHandler.h"

AsyncUpdaterHandler::AsyncUpdaterHandler(boost::function<void()> callback)
    : connection(updated.connect(std::move(callback)))
{
}

AsyncUpdaterHandler::~AsyncUpdaterHandler()
{
    cancelPendingUpdate();
}

void AsyncUpdaterHandler::handleAsyncUpdate()
{
    updated.emit();
}
