#pragma once

#include <juce_core/juce_core.h>

#include <iostream>

// An object of the mix that writes itself into a stream, reads itself back and is re-created from
// its type name alone (XMLConstructorFactory). `flags` are archive flags (archiving::ArchiveFlags)
// for the archive the implementation opens on the stream.
class XMLConstructorInterface
{
public:
    virtual ~XMLConstructorInterface() = default;

    // Replaces this object's content by what the stream holds; false when the stream is damaged or
    // foreign, in which case the object may be partly overwritten.
    virtual bool readFromStream(std::iostream& stream, unsigned flags) = 0;
    virtual void writeToStream(std::iostream& stream, unsigned flags) = 0;
    virtual juce::String getTypeName() = 0;
    virtual juce::String getSessionEventId() = 0;
};
