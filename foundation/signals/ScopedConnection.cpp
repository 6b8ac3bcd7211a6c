/*
 * Ties a slot's connection to a scope by calling the inherited disconnect from the destructor.
 */
#include "foundation/signals/ScopedConnection.h"

namespace lite::signals
{
ScopedConnection::ScopedConnection(const Connection& connection) : Connection(connection)
{
}

ScopedConnection& ScopedConnection::operator=(const Connection& connection)
{
    Connection::operator=(connection);
    return *this;
}

ScopedConnection::~ScopedConnection()
{
    // Does nothing for a default-constructed handle or after an explicit disconnect().
    disconnect();
}
} // namespace lite::signals
