/*
 * Serves reads by copying out of the mapping; position stays between 0 and the mapped size, which
 * read relies on and setPosition preserves.
 */
#include "foundation/streams/MappedInputStream.h"

#include <algorithm>
#include <cstring>

MappedInputStream::MappedInputStream(const juce::File& file) : mapping(file.getFullPathName().toStdString())
{
}

juce::int64 MappedInputStream::getTotalLength()
{
    return mapping.size();
}

bool MappedInputStream::isExhausted()
{
    return position == mapping.size();
}

int MappedInputStream::read(void* destination, int count)
{
    // With 100 bytes mapped and position 90, a count of 20 copies 10; at the end, or for a
    // negative count, it copies 0.
    const auto copied = static_cast<int>(std::clamp<juce::int64>(count, 0, mapping.size() - position));
    std::memcpy(destination, mapping.data() + position, static_cast<size_t>(copied));
    position += copied;
    return copied;
}

juce::int64 MappedInputStream::getPosition()
{
    return position;
}

bool MappedInputStream::setPosition(juce::int64 newPosition)
{
    if (newPosition > mapping.size())
        return false;
    position = std::max<juce::int64>(newPosition, 0);
    return true;
}
