#pragma once

#include "foundation/signals/Connection.h"

namespace lite::signals
{
// A Connection that disconnects its slot when it is destroyed. Assigning a Connection takes that
// slot over without disconnecting the one held before.
class ScopedConnection : private Connection
{
public:
    ScopedConnection() = default;
    ScopedConnection(const Connection& connection);
    ScopedConnection& operator=(const Connection& connection);
    ~ScopedConnection();

    // One owner per slot: a copy would disconnect it behind the original's back.
    ScopedConnection(const ScopedConnection&) = delete;
    ScopedConnection& operator=(const ScopedConnection&) = delete;

    using Connection::disconnect;
    using Connection::setSlotFunction;
};
} // namespace lite::signals
