/*
 * Collects the text of SQL statements as SQLite starts them. One constructor attaches to a given
 * connection; the other registers an automatic extension, which SQLite calls for connections
 * opened later and which finds the trace through newConnectionTrace. Both ways end in onStatement,
 * which appends under the mutex that statements() takes for its copy.
 */
#include "tests/musicdb/upgrade/support/StatementTrace.h"

#include <sqlite3.h>

#include <cassert>

namespace
{
StatementTrace* newConnectionTrace = nullptr;
using AutoExtension = void (*)();
} // namespace

StatementTrace::StatementTrace()
{
    // SQLite hands the extension no context pointer, so one global serves and only one such trace
    // may live at a time.
    assert(newConnectionTrace == nullptr);
    newConnectionTrace = this;
    sqlite3_auto_extension(reinterpret_cast<AutoExtension>(&StatementTrace::traceNewConnection));
}

StatementTrace::StatementTrace(sqlite3* connection) : watched(connection)
{
    sqlite3_trace_v2(connection, SQLITE_TRACE_STMT, &StatementTrace::onStatement, this);
}

StatementTrace::~StatementTrace()
{
    if (watched != nullptr)
    {
        // The connection must still be open here; without this it would go on calling into a
        // destroyed trace.
        sqlite3_trace_v2(watched, 0, nullptr, nullptr);
        return;
    }
    sqlite3_cancel_auto_extension(reinterpret_cast<AutoExtension>(&StatementTrace::traceNewConnection));
    newConnectionTrace = nullptr;
}

int StatementTrace::traceNewConnection(sqlite3* connection, const char**, const void*)
{
    sqlite3_trace_v2(connection, SQLITE_TRACE_STMT, &StatementTrace::onStatement, newConnectionTrace);
    return SQLITE_OK;
}

int StatementTrace::onStatement(unsigned, void* trace, void*, void* text)
{
    auto& self = *static_cast<StatementTrace*>(trace);
    std::lock_guard guard(self.mutex);
    self.recorded.emplace_back(static_cast<const char*>(text));
    return 0;
}

std::vector<std::string> StatementTrace::statements() const
{
    std::lock_guard guard(mutex);
    return recorded;
}
