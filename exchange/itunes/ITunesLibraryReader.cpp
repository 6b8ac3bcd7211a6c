/*
 * Streams the library file piece by piece through the parser, whose handler turns dictionaries
 * into import calls, so the XML is never held whole.
 */
#include "exchange/itunes/ITunesLibraryReader.h"

#include "exchange/itunes/CFDictionaryParser.h"
#include "exchange/itunes/ITunesTracksHandler.h"

#include <algorithm>

namespace
{
constexpr int readBufferSize = 524288;
constexpr int pieceSize = 512;
} // namespace

void importITunesLibrary(const juce::File& path, tl::IExternalMusicDBImportCallback& import)
{
    juce::FileInputStream file(path);
    if (file.failedToOpen())
        return;
    juce::BufferedInputStream input(file, readBufferSize);
    tl::iTunesTracksHandler handler(import);
    tl::CFDictionaryParser parser(handler);
    char piece[pieceSize];
    bool wellFormed = true;
    while (wellFormed)
    {
        const int read = input.read(piece, pieceSize);
        // A failed or empty read also counts as the last piece, its length clamped to 0, so the
        // parser still learns that the input ended.
        const bool last = read <= 0 || input.isExhausted();
        wellFormed = parser.parseChunk(piece, static_cast<std::size_t>(std::max(read, 0)), last);
        parser.rethrowStoredError();
        if (last)
            break;
    }
}
