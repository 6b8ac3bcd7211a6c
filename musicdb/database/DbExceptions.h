#pragma once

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

// A failed blob call, with SQLite's result code.
class DbErrorException
{
public:
    explicit DbErrorException(int code) : resultCode(code) {}
    int getResultCode() const { return resultCode; }

private:
    int resultCode;
};
} // namespace tl
