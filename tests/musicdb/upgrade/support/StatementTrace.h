#pragma once

#include <mutex>
#include <string>
#include <vector>

struct sqlite3;

// Records the text of every statement SQLite runs on a connection: one given, or every connection
// opened while the trace lives (through SQLite's automatic extensions), so that a test can see the
// statements of an operation that opens its own connection.
class StatementTrace
{
public:
    StatementTrace();
    explicit StatementTrace(sqlite3* connection);
    ~StatementTrace();

    StatementTrace(const StatementTrace&) = delete;
    StatementTrace& operator=(const StatementTrace&) = delete;

    std::vector<std::string> statements() const;

private:
    static int onStatement(unsigned type, void* trace, void* statement, void* text);
    static int traceNewConnection(sqlite3* connection, const char**, const void*);

    sqlite3* watched = nullptr;
    mutable std::mutex mutex;
    std::vector<std::string> recorded;
};
