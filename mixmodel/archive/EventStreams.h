#pragma once

#include "foundation/serialization/Archives.h"

#include <boost/serialization/nvp.hpp>

#include <exception>
#include <iostream>

// The stream form shared by every event kind that has one: one binary archive holding the event as
// one object under its root name.
template <class Event>
void writeEventToStream(std::iostream& stream, unsigned flags, const char* rootName, Event& event)
{
    auto archive = archiving::openBinaryWriter(stream, flags);
    archive << boost::serialization::make_nvp(rootName, event);
}

// False when the archive (or the stream under it) fails; the event may then be partly read.
template <class Event>
bool readEventFromStream(std::iostream& stream, unsigned flags, const char* rootName, Event& event)
{
    try
    {
        auto archive = archiving::openBinaryReader(stream, flags);
        archive >> boost::serialization::make_nvp(rootName, event);
        return true;
    }
    catch (const std::exception&)
    {
        return false;
    }
}
