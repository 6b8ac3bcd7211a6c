#pragma once

#include "mixmodel/document/MixDocumentObfuscatorFilter.h"

#include <boost/iostreams/categories.hpp>
#include <boost/iostreams/filter/zlib.hpp>
#include <boost/iostreams/filtering_stream.hpp>

#include <exception>
#include <functional>
#include <istream>
#include <memory>
#include <ostream>

// The chain between a document's narrow XML archive and the medium of its compressed forms: a zlib
// stream (default level, deflate, 15-bit window, memory level 8, zlib header and Adler-32 trailer)
// scrambled from a start index. Both directions stream through 4096-byte buffers.
namespace compressedchain
{
inline constexpr std::streamsize bufferSize = 4096;

boost::iostreams::zlib_params zlibParameters();

// A sink whose first write failure is kept: the chain swallows failures while it closes, and the
// writer rethrows the kept one once the chain is closed.
template <class Sink>
class FailureKeepingSink
{
public:
    using char_type = char;
    using category = boost::iostreams::sink_tag;

    FailureKeepingSink(Sink sink, std::shared_ptr<std::exception_ptr> failure)
        : sink(std::move(sink)), failure(std::move(failure))
    {
    }

    std::streamsize write(const char* data, std::streamsize count)
    {
        try
        {
            return sink.write(data, count);
        }
        catch (...)
        {
            if (!*failure)
                *failure = std::current_exception();
            throw;
        }
    }

private:
    Sink sink;
    std::shared_ptr<std::exception_ptr> failure;
};

// Runs produce on the writing end of compressor -> scrambler -> sink and closes the chain, so the
// zlib trailer reaches the sink too. Throws what produce throws, what the sink threw, or
// std::ios_base::failure when the chain failed without an exception.
template <class Sink>
void writeCompressed(Sink sink, unsigned scramblingStart, const std::function<void(std::ostream&)>& produce)
{
    auto failure = std::make_shared<std::exception_ptr>();
    boost::iostreams::filtering_ostream chain;
    chain.push(boost::iostreams::zlib_compressor(zlibParameters(), bufferSize));
    chain.push(MixDocumentScrambler(bufferSize, scramblingStart));
    chain.push(FailureKeepingSink<Sink>(std::move(sink), failure));
    produce(chain);
    const bool written = chain.good();
    chain.reset();
    if (*failure)
        std::rethrow_exception(*failure);
    if (!written)
        throw std::ios_base::failure("output stream error");
}

// Runs consume on the reading end of source -> scrambler -> decompressor.
template <class Source>
void readCompressed(Source source, unsigned scramblingStart, const std::function<void(std::istream&)>& consume)
{
    boost::iostreams::filtering_istream chain;
    chain.push(boost::iostreams::zlib_decompressor(zlibParameters(), bufferSize));
    chain.push(MixDocumentScrambler(bufferSize, scramblingStart));
    chain.push(std::move(source));
    consume(chain);
}
} // namespace compressedchain
