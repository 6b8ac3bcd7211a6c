#pragma once

#include <stdexcept>
#include <string>

namespace tl
{
// Thrown when a file's schema version is not the current one; the library holder catches them by
// type to choose between upgrading and refusing the file.
class DbTooOldException
{
};

class DbTooNewException
{
};

// A failed SQLite call, with SQLite's result code.
class DbErrorException
{
public:
    explicit DbErrorException(int code) : resultCode(code) {}
    int getResultCode() const { return resultCode; }

private:
    int resultCode;
};

// A failed statement or open: its result code, and SQLite's own text of the cause as what().
class DbStatementException : public std::runtime_error, public DbErrorException
{
public:
    DbStatementException(int code, const std::string& cause) : std::runtime_error(cause), DbErrorException(code) {}
};

// An upgrade that refused the file or failed in one of its steps; the text names the file and the
// cause. The file's tables are as they were.
class DbUpgradeException : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};
} // namespace tl
