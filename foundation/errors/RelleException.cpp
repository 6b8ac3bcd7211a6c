/*
 * Keeps the message in a fixed array inside the exception, so copying and reading it need no heap
 * memory. format() prints the caller's text first, then joins it with the source position. Until
 * it is called, what() gives an empty text.
 */
#include "foundation/errors/RelleException.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

// Cutting long messages at the buffer's end is the contract of format().
#pragma GCC diagnostic ignored "-Wformat-truncation"

RelleException::RelleException(const char* sourceFile, int line)
    : sourceFile(sourceFile), sourceLine(line), message{}
{
}

// Copies the pointer to the source file's name, not the text, so the name must be in lasting
// storage, as __FILE__ is.
RelleException::RelleException(const RelleException& other)
    : std::exception(), sourceFile(other.sourceFile), sourceLine(other.sourceLine)
{
    std::memcpy(message, other.message, sizeof(message));
}

const char* RelleException::what() const noexcept
{
    return message;
}

RelleException& RelleException::format(const char* fmt, ...)
{
    // A separate buffer lets an argument point into this object's own message, which is
    // overwritten only afterwards.
    char text[messageCapacity];
    va_list args;
    va_start(args, fmt);
    std::vsnprintf(text, sizeof(text), fmt, args);
    va_end(args);
    text[messageCapacity - 1] = 0;

    std::snprintf(message, sizeof(message), "%s('%s', %d)", text, sourceFile, sourceLine);
    message[messageCapacity - 1] = 0;
    return *this;
}
