/*
 * Forwards every call to the buffered stream, so callers see its position and not that of the file
 * stream beneath it.
 */
#include "foundation/streams/NonMappedInputStream.h"

// buffered keeps a reference to fileStream, so fileStream must stay declared first: it is built
// before buffered and destroyed after it.
NonMappedInputStream::NonMappedInputStream(const juce::File& file)
    : fileStream(file), buffered(fileStream, bufferSize)
{
}

juce::int64 NonMappedInputStream::getTotalLength()
{
    return buffered.getTotalLength();
}

bool NonMappedInputStream::isExhausted()
{
    return buffered.isExhausted();
}

int NonMappedInputStream::read(void* destination, int count)
{
    return buffered.read(destination, count);
}

juce::int64 NonMappedInputStream::getPosition()
{
    return buffered.getPosition();
}

bool NonMappedInputStream::setPosition(juce::int64 newPosition)
{
    return buffered.setPosition(newPosition);
}
