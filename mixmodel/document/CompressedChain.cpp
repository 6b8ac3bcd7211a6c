/*
 * Supplies the one zlib parameter set that compressor and decompressor share, so their window
 * sizes agree.
 */
#include "mixmodel/document/CompressedChain.h"

namespace compressedchain
{
boost::iostreams::zlib_params zlibParameters()
{
    namespace zlib = boost::iostreams::zlib;
    return boost::iostreams::zlib_params(zlib::default_compression, zlib::deflated, 15, 8, zlib::default_strategy);
}
} // namespace compressedchain
