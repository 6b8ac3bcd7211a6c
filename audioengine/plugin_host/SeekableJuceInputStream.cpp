/*
 * Adapts a JUCE input stream to the seekable reader interface, deleting it at the end if it is
 * owned.
 */
#include "audioengine/plugin_host/SeekableJuceInputStream.h"

#include "foundation/errors/RelleException.h"

namespace quellor
{
SeekableJuceInputStream::~SeekableJuceInputStream()
{
    if (owns)
        delete stream;
}

std::int64_t SeekableJuceInputStream::setPosition(std::int64_t position)
{
    if (!stream->setPosition(position))
        throw RelleException(__FILE__, __LINE__).format("%s", "SeekableJuceInputStream::SetPos failed");
    return stream->getPosition();
}

std::int64_t SeekableJuceInputStream::skip(std::int64_t delta)
{
    // Unlike setPosition, a refused seek does not throw here; the caller learns the outcome from
    // the returned position.
    stream->setPosition(stream->getPosition() + delta);
    return stream->getPosition();
}
} // namespace quellor
