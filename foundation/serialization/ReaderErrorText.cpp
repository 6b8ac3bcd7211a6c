/*
 * Chooses the text by the exception's dynamic type and code, so exceptions from outside boost keep
 * their own what().
 */
#include "foundation/serialization/ReaderErrorText.h"

#include <boost/archive/archive_exception.hpp>

juce::String readerErrorText(const std::exception& error)
{
    const auto* archiveError = dynamic_cast<const boost::archive::archive_exception*>(&error);
    if (archiveError != nullptr && archiveError->code == boost::archive::archive_exception::input_stream_error)
        return "malformed or truncated XML";
    return error.what();
}
