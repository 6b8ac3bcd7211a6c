/*
 * Type-erased handle: the two function pointers know the signal's signature, and the token names
 * the slot.
 */
#include "foundation/signals/Connection.h"

#include <utility>

namespace lite::signals
{
Connection::Connection(DisconnectFunction disconnectFunction, ReplaceFunction replaceFunction, boost::any token)
    : disconnectFunction(disconnectFunction), replaceFunction(replaceFunction), token(std::move(token))
{
}

void Connection::disconnect()
{
    if (disconnectFunction != nullptr)
        disconnectFunction(token);
    // Clearing affects this handle only and makes a second call do nothing.
    disconnectFunction = nullptr;
    replaceFunction = nullptr;
    token = boost::any();
}
} // namespace lite::signals
