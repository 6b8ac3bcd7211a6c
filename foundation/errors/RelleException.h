#pragma once

#include <exception>

// Base of the program's own exceptions. The message is formatted once by format() and carries the
// thrower's source file and line:  throw SomeException(__FILE__, __LINE__).format("bad %d", n);
class RelleException : public std::exception
{
public:
    static constexpr int messageCapacity = 1024;

    RelleException(const char* sourceFile, int line);
    RelleException(const RelleException& other);
    ~RelleException() override = default;

    const char* what() const noexcept override;

    // Fills the message with the printed text (cut at 1,023 characters) followed by
    // "('<source file>', <line>)", again cut at 1,023 characters. Never pass outside text as fmt:
    // use format("%s", text).
    virtual RelleException& format(const char* fmt, ...) __attribute__((format(printf, 2, 3)));

private:
    const char* sourceFile;
    int sourceLine;
    char message[messageCapacity];
};

// Subclasses add only their type. format() returns the base, so each subclass returns its own type
// to keep "throw X(...).format(...)" throwing an X.
#define RELLE_DECLARE_EXCEPTION(Name, Base)                                                        \
    class Name : public Base                                                                       \
    {                                                                                              \
    public:                                                                                        \
        Name(const char* sourceFile, int line) : Base(sourceFile, line) {}                         \
        template <typename... Args>                                                                \
        Name& format(const char* fmt, Args... args)                                                \
        {                                                                                          \
            RelleException::format(fmt, args...);                                                  \
            return *this;                                                                          \
        }                                                                                          \
    };

RELLE_DECLARE_EXCEPTION(FatalErrorException, RelleException)
RELLE_DECLARE_EXCEPTION(DatabaseErrorException, FatalErrorException)
RELLE_DECLARE_EXCEPTION(ResourceErrorException, RelleException)
