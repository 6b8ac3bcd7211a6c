#pragma once

#include "musicdb/database/DbExceptions.h"

#include <juce_core/juce_core.h>

#include <exception>

// Runs read, which answers an error text (empty on success), and answers a failure of the library
// as its text too: a mix that went away or whose stored document cannot be opened.
template <typename Read>
juce::String readStoredMix(Read read)
{
    try
    {
        return read();
    }
    catch (const std::exception& failure)
    {
        return failure.what();
    }
    catch (const tl::DbErrorException& failure)
    {
        return "The stored mix cannot be read (database error " + juce::String(failure.getResultCode()) + ")";
    }
}
